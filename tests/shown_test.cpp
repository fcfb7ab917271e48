// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/shown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orvane {
namespace {

// Every byte outside printable ASCII is shown as an escape, so no line can
// break a table; values are the shortest text that reads back.
TEST(ShownTest, BytesAndValues) {
  EXPECT_EQ(shown_bytes("1 + 2#"), "1 + 2#");
  // A backslash is doubled, so that a typed "\x01" reads apart from the byte.
  EXPECT_EQ(shown_bytes("\t\r\n\x01\x7f\x9f\xff\\"), "\\t\\r\\n\\x01\\x7f\\x9f\\xff\\\\");
  EXPECT_EQ(shown_bytes("\\x01"), "\\\\x01");
  EXPECT_NE(shown_bytes("\\x01"), shown_bytes("\x01"));
  EXPECT_EQ(shown_value(15), "15");
  EXPECT_EQ(shown_value(1.0 / 3), "0.3333333333333333");
  EXPECT_EQ(shown_value(1e200), "1e+200");
  EXPECT_EQ(shown_value(-2147483648.0), "-2147483648");
  EXPECT_EQ(shown_value(99999), "99999");
  EXPECT_EQ(shown_value(-99999), "-99999");
  EXPECT_EQ(shown_value(100000), "1e+05");  // shorter than its digits
  EXPECT_EQ(shown_value(-0.0), "-0");
  EXPECT_EQ(shown_value(0.5), "0.5");
  EXPECT_EQ(shown_value(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(shown_value(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(shown_value(std::nan("")), "nan");
}

// A value's text, kept in one of a few slots, is its own even where many
// values take the same slot in turn; the longest texts fit a slot whole.
TEST(ShownTest, ValuesKeptApartInTheirSlots) {
  ShownValues values;
  std::vector<double> asked{
      -2.2250738585072014e-308, -1.7976931348623157e+308, 1.0 / 3, -0.0, 0.0, std::nan("")};
  for (int i = 0; i < 200; ++i) asked.push_back(i * 0.1);
  for (int round = 0; round < 2; ++round) {
    for (const double value : asked) EXPECT_EQ(values.of(value), shown_value(value)) << value;
    std::reverse(asked.begin(), asked.end());
  }
}

// What others wrote keeps its characters, Chinese too, but no control byte
// that would act on a terminal.
TEST(ShownTest, ControlsOfOthersTextShown) {
  EXPECT_EQ(with_controls_shown("Ann \x1b[2J\t李\x7f"), "Ann \\x1b[2J\\t李\\x7f");
  EXPECT_EQ(with_controls_shown("a\\b"), "a\\b") << "a backslash stays as it is";
}

}  // namespace
}  // namespace orvane
