// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the calculator off a terminal, as a user's pipe or file would, and
// compares its whole output byte for byte with golden transcripts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "expected_texts.h"

namespace orvane {
namespace {

using test::Feed;

std::string read_file(const std::string& name) {
  std::ifstream in(std::string(SESSIONS_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::string> utf8_env{"LC_ALL=C.UTF-8", "TERM=xterm"};
const std::vector<std::string> gbk_env{"LC_ALL=zh_CN.GBK", "LOCPATH=" LOCALE_DIR, "TERM=xterm"};

test::Finished run(const std::string& input, const std::vector<std::string>& env, Feed feed) {
  return test::run_program(ORVANE_BINARY, input, env, feed);
}

void expect_session(const std::string& in, const std::string& expected,
                    const std::vector<std::string>& env) {
  for (const Feed feed : {Feed::file, Feed::pipe}) {
    const test::Finished finished = run(read_file(in), env, feed);
    EXPECT_EQ(finished.status, 0);
    EXPECT_EQ(finished.output, read_file(expected))
        << in << (feed == Feed::file ? " from a file" : " from a pipe");
  }
}

TEST(SessionTest, EveryOutcomeInUtf8) {
  expect_session("outcomes.in", "outcomes.utf8.out", utf8_env);
}

TEST(SessionTest, EveryOutcomeInGbk) { expect_session("outcomes.in", "outcomes.gbk.out", gbk_env); }

// The C locale's ASCII cannot hold the texts, so they are written in UTF-8.
TEST(SessionTest, LocaleThatCannotHoldTheTextsGetsUtf8) {
  expect_session("outcomes.in", "outcomes.utf8.out", {"LC_ALL=C"});
  expect_session("outcomes.in", "outcomes.utf8.out", {});
}

// CRLF, a carriage return inside a line, a NUL, a line over 255 bytes, and a
// last line without a line feed.
TEST(SessionTest, InputRules) {
  expect_session("input_rules.in", "input_rules.utf8.out", utf8_env);
}

using test::banner_and_prompt;

// The trace: every step of each evaluated line before its answer, nothing for
// a clear command, a refusal's caret; in the conversation and in the quiet
// form, in English, and in Chinese under UTF-8 and GBK.
TEST(SessionTest, Trace) {
  for (const Feed feed : {Feed::file, Feed::pipe}) {
    const std::string input = read_file("trace.in");
    const test::Finished english =
        test::run_program(ORVANE_BINARY, input, utf8_env, feed, {"--trace"});
    EXPECT_EQ(english.output, read_file("trace.utf8.out"));
    const test::Finished chinese = test::run_program(
        ORVANE_BINARY, input, {"LC_ALL=zh_CN.UTF-8", "LOCPATH=" LOCALE_DIR}, feed, {"-q", "-t"});
    EXPECT_EQ(chinese.output, read_file("trace.zh_CN.utf8.out"));
    const test::Finished gbk = test::run_program(ORVANE_BINARY, input, gbk_env, feed, {"-qt"});
    EXPECT_EQ(gbk.output, read_file("trace.zh_CN.gbk.out"));
  }
}

// Returns the columns of `line`, one string a column, the UTF-8 characters of
// the CJK and full-width ranges taking two (every text of the trace's).
std::vector<std::string> cells_by_column(const std::string& line) {
  std::vector<std::string> cells;
  for (std::size_t at = 0; at < line.size();) {
    const auto lead = static_cast<unsigned char>(line[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    cells.push_back(line.substr(at, length));
    if (length == 3) cells.emplace_back();  // the second column of a wide character
    at += length;
  }
  return cells;
}

// In Chinese every column still starts where its header starts, counted in
// the columns a terminal shows, with two blanks before it on every row.
TEST(SessionTest, TraceColumnsAlignByDisplayWidth) {
  const std::string text = read_file("trace.zh_CN.utf8.out");
  std::vector<std::size_t> starts;
  std::size_t rows = 0;
  for (std::size_t begin = 0, end = 0; begin < text.size(); begin = end + 1) {
    end = text.find('\n', begin);
    const std::vector<std::string> cells = cells_by_column(text.substr(begin, end - begin));
    if (text.compare(begin, 6, "步骤") == 0) {
      starts.clear();
      for (std::size_t c = 1; c < cells.size(); ++c) {
        if (cells[c - 1] == " " && cells[c] != " " && c >= 2 && cells[c - 2] == " ") {
          starts.push_back(c);
        }
      }
      ASSERT_EQ(starts.size(), 5U) << text.substr(begin, end - begin);
      continue;
    }
    const std::string line = text.substr(begin, end - begin);
    const std::size_t number = line.find_first_not_of("0123456789");
    if (starts.empty() || number == 0 || number == std::string::npos || line[number] != ' ') {
      continue;  // not a row: the legend, an answer, a refusal
    }
    ++rows;
    for (const std::size_t start : starts) {
      if (start >= cells.size()) break;
      EXPECT_EQ(cells[start - 1], " ") << text.substr(begin, end - begin);
      EXPECT_EQ(cells[start - 2], " ") << text.substr(begin, end - begin);
    }
  }
  EXPECT_EQ(rows, 25U);
}

class LongPipeTest : public ::testing::TestWithParam<Feed> {};

// Every line of a long pipe is answered; streams left in O_NONBLOCK mode by
// another program are waited for, and nothing is lost.
TEST_P(LongPipeTest, EveryLineIsAnswered) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 10000; ++i) {
    input += std::to_string(i) + "*2+1#\n";
    expected += banner_and_prompt + "\n计算结果为:" + std::to_string(i * 2 + 1) + ".0000。\n";
  }
  expected += banner_and_prompt;
  const test::Finished finished = run(input, utf8_env, GetParam());
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(finished.errors, "");
  EXPECT_TRUE(finished.output == expected)
      << "output of " << finished.output.size() << " bytes differs from the expected "
      << expected.size();
}

INSTANTIATE_TEST_SUITE_P(Feeds, LongPipeTest, ::testing::Values(Feed::pipe, Feed::nonblocking_pipe),
                         [](const ::testing::TestParamInfo<Feed>& param_info) {
                           return param_info.param == Feed::pipe ? "Pipe" : "NonBlockingPipe";
                         });

TEST(SessionTest, EmptyInputShowsThePromptOnceAndEnds) {
  const test::Finished finished = run("", utf8_env, Feed::file);
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(finished.output, banner_and_prompt);
}

struct FailureCase {
  std::string name;
  std::string script;  // run by sh with the calculator as $0; writes its status on stderr
  std::string errors;  // all of standard error
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class StreamFailureTest : public ::testing::TestWithParam<FailureCase> {};

// Endless input and a stream that fails: the calculator stops at the first
// failure, says why in one line, and exits with status 1.
TEST_P(StreamFailureTest, StopsWithOneLineAndStatusOne) {
  const test::Finished finished =
      test::run_program("/bin/sh", "", {"PATH=/usr/bin:/bin", "LC_ALL=C"}, Feed::file,
                        {"-c", GetParam().script, ORVANE_BINARY});
  EXPECT_EQ(finished.errors, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StreamFailureTest,
    ::testing::Values(
        FailureCase{"FullDevice", "yes 1+2# | { \"$0\" >/dev/full; echo status $? >&2; }",
                    "orvane: cannot write the output: No space left on device\nstatus 1\n"},
        FailureCase{"ClosedOutput", "yes 1+2# | { \"$0\" >&-; echo status $? >&2; }",
                    "orvane: cannot write the output: Bad file descriptor\nstatus 1\n"},
        FailureCase{"ReaderGoneWithSigpipeIgnored",
                    "trap '' PIPE; yes 1+2# 2>/dev/null | { \"$0\"; echo status $? >&2; } | "
                    "head -c 1 >/dev/null",
                    "orvane: cannot write the output: Broken pipe\nstatus 1\n"},
        FailureCase{"UnreadableInput", "\"$0\" </ >/dev/null; echo status $? >&2",
                    "orvane: cannot read the input: Is a directory\nstatus 1\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& param_info) { return param_info.param.name; });

// A stack limit of 64 KiB is enough: no large buffer lives on the stack.
TEST(SessionTest, SmallStackLimit) {
  const test::Finished finished =
      test::run_program("/bin/sh", read_file("outcomes.in"), utf8_env, Feed::file,
                        {"-c", "ulimit -s 64 && exec \"$0\"", ORVANE_BINARY});
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(finished.output, read_file("outcomes.utf8.out"));
}

#ifdef ORVANE_HEAP_MIMALLOC
// Below about 39 MB of address space mimalloc cannot map its first segment, so
// every allocation fails, from the start: mimalloc would abort, and not even an
// exception could be thrown. The calculator says so in one line instead.
TEST(SessionTest, MemoryRunningOutOnMimallocIsOneLineAndStatusOne) {
  for (const int kib : {12000, 16000, 24000, 32000}) {
    const test::Finished finished = test::run_program(
        "/bin/sh", "1+2#\n", utf8_env, Feed::file,
        {"-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\" -q", ORVANE_BINARY});
    ASSERT_TRUE(WIFEXITED(finished.status)) << kib << " KiB: ended by a signal " << finished.status;
    EXPECT_EQ(WEXITSTATUS(finished.status), 1) << kib << " KiB";
    EXPECT_EQ(finished.errors, "orvane: out of memory\n") << kib << " KiB";
  }
}
#endif

}  // namespace
}  // namespace orvane
