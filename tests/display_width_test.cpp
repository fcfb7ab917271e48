// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/display_width.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace orvane {
namespace {

// Measures under `locale` (the messages' encoding on POSIX), then goes back to C.
std::size_t width_in(const char* locale, const std::string& text) {
  if (std::setlocale(LC_CTYPE, locale) == nullptr) return static_cast<std::size_t>(-1);
  const std::size_t width = display_width(text);
  (void)std::setlocale(LC_CTYPE, "C");
  return width;
}

TEST(DisplayWidthTest, ChineseTakesTwoColumnsInUtf8) {
  EXPECT_EQ(width_in("C.UTF-8", "Step"), 4U);
  EXPECT_EQ(width_in("C.UTF-8", "步骤"), 4U);
  EXPECT_EQ(width_in("C.UTF-8", "运算符栈：#"), 11U);
  EXPECT_EQ(width_in("C.UTF-8", "\u2026"), 1U);
  EXPECT_EQ(width_in("C.UTF-8", "\xff"), 1U) << "a byte that starts no character";
}

TEST(DisplayWidthTest, PrefixKeepsWholeCharacters) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  EXPECT_EQ(prefix_within("步骤ab", 3), 3U);  // one character of three bytes, two columns
  EXPECT_EQ(prefix_within("步骤ab", 4), 6U);
  EXPECT_EQ(prefix_within("ab", 5), 2U);
  EXPECT_EQ(prefix_within("ab", 0), 0U);
  (void)std::setlocale(LC_CTYPE, "C");
}

// The rule the Windows build measures with, where there is no wcwidth.
TEST(DisplayWidthTest, EastAsianWidthRule) {
  EXPECT_EQ(east_asian_width(U'a'), 1);
  EXPECT_EQ(east_asian_width(U'步'), 2);
  EXPECT_EQ(east_asian_width(U'，'), 2);
  EXPECT_EQ(east_asian_width(U'。'), 2);
  EXPECT_EQ(east_asian_width(U'\u2026'), 1);
  EXPECT_EQ(east_asian_width(U'\u0301'), 0);
  EXPECT_EQ(east_asian_width(U'\U00020000'), 2);
  EXPECT_EQ(east_asian_width(U'\u266b'), 1);
}

}  // namespace
}  // namespace orvane
