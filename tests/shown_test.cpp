// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/shown.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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

// What others wrote keeps its characters, Chinese too, but no control byte
// that would act on a terminal.
TEST(ShownTest, ControlsOfOthersTextShown) {
  EXPECT_EQ(with_controls_shown("Ann \x1b[2J\t李\x7f"), "Ann \\x1b[2J\\t李\\x7f");
  EXPECT_EQ(with_controls_shown("a\\b"), "a\\b") << "a backslash stays as it is";
}

}  // namespace
}  // namespace orvane
