// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_terminal.h"

namespace orvane {
namespace {

// Reads every line of `input`, handed out `chunk` bytes per read, or with
// `edited` each line whole, as the line editor hands them.
std::vector<std::string> read_all(const std::string& input, std::size_t chunk,
                                  bool edited = false) {
  test::FakeTerminal terminal(input, chunk);
  terminal.edited_ = edited;
  LineReader reader(terminal);
  LineBuffer line{};
  std::vector<std::string> lines;
  while (reader.read_line(line)) {
    lines.emplace_back(line.data(), std::find(line.begin(), line.end(), '\0'));
    if (lines.size() > 100) break;  // a reader that never ends
  }
  EXPECT_EQ(line.back(), '\0');
  return lines;
}

struct LineCase {
  std::string name;
  std::string input;
  std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class LineReaderTest : public ::testing::TestWithParam<LineCase> {};

// Every case is read whole, a byte at a time and in chunks of 7, so that line
// feeds and carriage returns fall on chunk boundaries; and as lines handed
// whole by the line editor, which the same rules cut: each ended by Enter.
TEST_P(LineReaderTest, SplitsLines) {
  const std::string& input = GetParam().input;
  for (const std::size_t chunk : {std::size_t{65536}, std::size_t{1}, std::size_t{7}}) {
    EXPECT_EQ(read_all(input, chunk), GetParam().lines) << "chunk " << chunk;
  }
  if (input.empty()) return;
  EXPECT_EQ(read_all(input, 65536, true), read_all(input.ends_with('\n') ? input : input + '\n', 1))
      << "edited";
}

const std::string a255(255, 'a');

INSTANTIATE_TEST_SUITE_P(
    Rules, LineReaderTest,
    ::testing::Values(
        LineCase{"Plain", "1+2#\n3#\n", {"1+2#", "3#"}}, LineCase{"Empty", "", {}},
        LineCase{"EmptyLines", "\n\n", {"", ""}},
        LineCase{"LastLineWithoutFeed", "1#\n2#", {"1#", "2#"}},
        LineCase{"CarriageReturnBeforeFeed", "1#\r\n\r\n", {"1#", ""}},
        LineCase{"CarriageReturnElsewhere", "1\r2#\r\r\n\r", {"1\r2#\r", "\r"}},
        LineCase{"Exactly255", a255 + "\n" + "x\n", {a255, "x"}},
        LineCase{"Exactly255BeforeCrLf", a255 + "\r\n" + "x\n", {a255, "x"}},
        LineCase{"LongLineIsCut", a255 + "bbbbb\n" + "x\n", {a255, "x"}},
        LineCase{"VeryLongLineIsCut", a255 + std::string(200000, 'b') + "\nx", {a255, "x"}},
        LineCase{"CutLineKeepsItsCarriageReturn",
                 std::string(254, 'a') + "\rbb\n",
                 {std::string(254, 'a') + "\r"}},
        LineCase{"NulStaysInTheLine",
                 std::string("1#\0"
                             "2\n",
                             5),
                 {"1#"}}),
    [](const ::testing::TestParamInfo<LineCase>& param_info) { return param_info.param.name; });

TEST(LineReaderDiscardTest, DropsWhatWasReadAhead) {
  test::FakeTerminal terminal("1#\n2#\n3#\n");
  LineReader reader(terminal);
  LineBuffer line{};
  ASSERT_TRUE(reader.read_line(line));
  reader.discard_read_ahead();
  EXPECT_FALSE(reader.read_line(line));
  EXPECT_EQ(terminal.output(), "<discard>");
}

}  // namespace
}  // namespace orvane
