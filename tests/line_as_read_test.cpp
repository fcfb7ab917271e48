// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/line_as_read.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "engine_test_support.h"
#include "fake_terminal.h"
#include "terminal/line_reader.h"

namespace orvane {
namespace {

// Returns `line` as read in `encoding`, and whether a full-width form was.
std::string read_in(std::string line, LineEncoding encoding, bool* full_width = nullptr) {
  bool read = false;
  line.resize(read_as_meant(line.data(), line.size(), encoding, read));
  if (full_width != nullptr) *full_width = read;
  return line;
}

struct ReadCase {
  const char* name;
  std::string line;  // as typed, in the encoding's bytes
  LineEncoding encoding;
  std::string read;  // as the evaluator gets it
};

// The full-width forms an input method types, in UTF-8 and in the double-byte
// encodings; × and ÷; what stays as it came; and the traps: two characters
// whose bytes side by side look like a form, a four-byte character with digit
// bytes, a stray byte.
TEST(LineAsReadTest, FormsReadAsTheirAsciiCharacters) {
  const ReadCase cases[] = {
      {"Utf8Brackets", "\uff081+2\uff09*3#", LineEncoding::utf8, "(1+2)*3#"},
      {"Utf8Digits", "\uff11\uff12+3#", LineEncoding::utf8, "12+3#"},
      {"Utf8Operators", "1\uff0b2\uff0d3\uff0a4\uff0f5\uff03", LineEncoding::utf8, "1+2-3*4/5#"},
      {"Utf8TimesAndDivide", "2\u00d73\u00f74#", LineEncoding::utf8, "2*3/4#"},
      {"Utf8OtherCharactersStay", "2*\u4e2d3\uff05#", LineEncoding::utf8, "2*\u4e2d3\uff05#"},
      {"Utf8ContinuationAlone",
       "\xbc\x8b"
       "1#",
       LineEncoding::utf8,
       "\xbc\x8b"
       "1#"},
      {"Utf8CutForm", "1+\xef\xbc", LineEncoding::utf8, "1+\xef\xbc"},
      {"GbkBrackets",
       "\xa3\xa8"
       "1+2\xa3\xa9*3#",
       LineEncoding::double_byte, "(1+2)*3#"},
      {"GbkDigitsAndHash", "\xa3\xb1\xa3\xb2+3\xa3\xa3", LineEncoding::double_byte, "12+3#"},
      {"GbkTimesAndDivide",
       "2\xa1\xc1"
       "3\xa1\xc2"
       "4#",
       LineEncoding::double_byte, "2*3/4#"},
      // 埃啊 is B0 A3 B0 A1: no A3 B0 across the two characters is a ０.
      {"GbkAcrossTwoCharacters", "\xb0\xa3\xb0\xa1", LineEncoding::double_byte, "\xb0\xa3\xb0\xa1"},
      // 😀 in GB18030 is 95 32 82 36: its digit bytes are no digits.
      {"Gb18030FourBytes", "2\x95\x32\x82\x36#", LineEncoding::double_byte, "2\xff#"},
      {"GbkLeadBeforeADigit",
       "\x81"
       "3#",
       LineEncoding::double_byte,
       "\x81"
       "3#"},
      {"BytesStayAsTheyCame", "\uff081\uff09#", LineEncoding::bytes, "\uff081\uff09#"},
      {"AsciiStays", "1 + 2 # 3", LineEncoding::utf8, "1 + 2 # 3"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(read_in(c.line, c.encoding), c.read) << c.name;
  }
  bool full_width = true;
  (void)read_in("2\x95\x32\x82\x36#", LineEncoding::double_byte, &full_width);
  EXPECT_FALSE(full_width) << "a character skipped whole is no form read";
  (void)read_in("\uff11#", LineEncoding::utf8, &full_width);
  EXPECT_TRUE(full_width);
}

TEST(LineAsReadTest, CodesetsAndTheirLineEncoding) {
  EXPECT_EQ(line_encoding_for("UTF-8"), LineEncoding::utf8);
  for (const char* codeset : {"GBK", "GB18030", "GB2312", "CP936"}) {
    EXPECT_EQ(line_encoding_for(codeset), LineEncoding::double_byte) << codeset;
  }
  for (const char* codeset : {"ISO-8859-1", "ANSI_X3.4-1968", "BIG5"}) {
    EXPECT_EQ(line_encoding_for(codeset), LineEncoding::bytes) << codeset;
  }
}

// Evaluates `line` as the loop does; returns the outcome and the value.
std::pair<Outcome, double> evaluated(const std::string& line) {
  const test::Verdict verdict = test::evaluate(line);
  return {verdict.outcome, verdict.outcome == OUTCOME_DONE ? verdict.value : 0.0};
}

// On random lines of the calculator's characters, each typed in its
// full-width form (or ×, ÷) where a coin says so, in UTF-8 and in GBK, the
// line read gives the same outcome and value as the line typed in ASCII.
TEST(LineAsReadTest, FullWidthFormsLeaveTheValueAsItIs) {
  const std::string ascii = "0123456789+-*/()#";
  const auto utf8_form = [](char c, bool other) -> std::string {
    if (other && c == '*') return "\u00d7";
    if (other && c == '/') return "\u00f7";
    const auto code = static_cast<unsigned>(0xff00 + c - 0x20);  // U+FF01 is "!"
    return {static_cast<char>(0xef), static_cast<char>(0xbc),
            static_cast<char>(0x80 + (code & 0x3f))};
  };
  const auto gbk_form = [](char c, bool other) -> std::string {
    if (other && c == '*') return "\xa1\xc1";
    if (other && c == '/') return "\xa1\xc2";
    return {static_cast<char>(0xa3), static_cast<char>(0xa0 + c - 0x20)};
  };
  std::mt19937 random(20261226);
  std::uniform_int_distribution<std::size_t> pick(0, ascii.size() - 1);
  std::bernoulli_distribution coin(0.5);
  for (int i = 0; i < 3000; ++i) {
    std::string line;
    std::string utf8;
    std::string gbk;
    for (int length = 0; length < 14; ++length) {
      const char c = ascii[pick(random)];
      const bool wide = coin(random);
      const bool other = coin(random);
      line += c;
      utf8 += wide ? utf8_form(c, other) : std::string(1, c);
      gbk += wide ? gbk_form(c, other) : std::string(1, c);
    }
    EXPECT_EQ(read_in(utf8, LineEncoding::utf8), line) << utf8;
    EXPECT_EQ(read_in(gbk, LineEncoding::double_byte), line) << line;
    EXPECT_EQ(evaluated(read_in(utf8, LineEncoding::utf8)), evaluated(line)) << line;
  }
}

// The line reader reads a line as meant after the 255-byte cut, which counts
// the bytes as they came; the line-start "#" is then the line as read.
TEST(LineAsReadTest, TheReaderCutsFirstThenReads) {
  std::string wide;
  for (int i = 0; i < 100; ++i) wide += "\uff11";  // 300 bytes of １
  test::FakeTerminal terminal(wide + "\n\uff03\n1+2#\n");
  LineReader reader(terminal);
  LineBuffer line{};
  ASSERT_TRUE(reader.read_line(line));
  EXPECT_EQ(std::string(line.data()), std::string(85, '1')) << "255 bytes: 85 forms";
  EXPECT_TRUE(reader.read_full_width());
  ASSERT_TRUE(reader.read_line(line));
  EXPECT_EQ(std::string(line.data()), "#");
  ASSERT_TRUE(reader.read_line(line));
  EXPECT_EQ(std::string(line.data()), "1+2#");
  EXPECT_FALSE(reader.read_full_width());
}

}  // namespace
}  // namespace orvane
