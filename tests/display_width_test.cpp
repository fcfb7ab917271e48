// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/display_width.h"

#include <gtest/gtest.h>

#include <string>

#include "text/display_width_table.h"

namespace orvane {
namespace {

constexpr AmbiguousWidth narrow = AmbiguousWidth::narrow;
constexpr AmbiguousWidth wide = AmbiguousWidth::wide;

struct WidthCase {
  std::string text;
  std::size_t narrow_columns;  // where the ambiguous characters take one column
  std::size_t wide_columns;    // where they take two (GBK, GB18030)
};

void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.text; }

class DisplayWidthTest : public ::testing::TestWithParam<WidthCase> {};

TEST_P(DisplayWidthTest, ColumnsOfText) {
  EXPECT_EQ(display_width(GetParam().text, narrow), GetParam().narrow_columns);
  EXPECT_EQ(display_width(GetParam().text, wide), GetParam().wide_columns);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DisplayWidthTest,
    ::testing::Values(WidthCase{"Step", 4, 4}, WidthCase{"步骤", 4, 4},
                      WidthCase{"运算符栈：#", 11, 11}, WidthCase{"\u2026", 1, 2},
                      WidthCase{"\u201c--help\u201d", 8, 10}, WidthCase{"\u00d7\u2014\u00b7", 3, 6},
                      WidthCase{"e\u0301", 1, 1},               // a combining mark takes no column
                      WidthCase{"a\u200bb", 2, 2},              // nor a zero-width space
                      WidthCase{"\U0001f600", 2, 2},            // an emoji is wide
                      WidthCase{"\U00020000\U0003fffd", 4, 4},  // planes 2 and 3
                      WidthCase{"\u4dbf", 2, 2},                // wide even where unassigned
                      WidthCase{"\u266b", 1, 1},                // the banner's frame
                      WidthCase{"\xff", 1, 1},                  // a byte that starts no character
                      WidthCase{"\xe4\xb8", 2, 2},              // a character cut short: its bytes
                      WidthCase{"\xc0\xaf", 2, 2},              // an overlong form
                      WidthCase{"\xed\xa0\x80", 3, 3},          // a surrogate
                      WidthCase{"\xed\xbf\xbf", 3, 3}));        // the last surrogate, U+DFFF

TEST(DisplayWidthTest, PrefixKeepsWholeCharacters) {
  EXPECT_EQ(prefix_within("步骤ab", 3, narrow), 3U);  // one character of three bytes, two columns
  EXPECT_EQ(prefix_within("步骤ab", 4, narrow), 6U);
  EXPECT_EQ(prefix_within("ab", 5, narrow), 2U);
  EXPECT_EQ(prefix_within("ab", 0, narrow), 0U);
  EXPECT_EQ(prefix_within("\u2026\u2026", 2, narrow), 6U);
  EXPECT_EQ(prefix_within("\u2026\u2026", 2, wide), 3U);
}

// The generated table is in order and merged, as the look-up needs.
TEST(DisplayWidthTest, TableRangesAreOrderedAndApart) {
  const auto check = [](const auto& ranges) {
    for (std::size_t i = 0; i < ranges.size(); ++i) {
      EXPECT_LE(ranges[i].first, ranges[i].last);
      if (i > 0) {
        EXPECT_GT(ranges[i].first, ranges[i - 1].last + 1) << i;
      }
    }
  };
  check(width_table::zero);
  check(width_table::wide);
  check(width_table::ambiguous);
}

TEST(DisplayWidthTest, FirstUtf8Character) {
  EXPECT_EQ(first_utf8_character("a").code, U'a');
  EXPECT_EQ(first_utf8_character("步").length, 3U);
  EXPECT_EQ(first_utf8_character("步").code, U'步');
  EXPECT_EQ(first_utf8_character("\U0010ffff").length, 4U);
  EXPECT_EQ(first_utf8_character("\xf4\x90\x80\x80").length, 0U) << "past U+10FFFF";
  EXPECT_EQ(first_utf8_character("").length, 0U);
}

}  // namespace
}  // namespace orvane
