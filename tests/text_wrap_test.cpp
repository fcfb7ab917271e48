// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

struct WrapCase {
  std::string text;
  std::size_t columns;
  std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.text << " in " << c.columns; }

class WrapWordsTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapWordsTest, BreaksAtWordBoundaries) {
  EXPECT_EQ(wrap_words(GetParam().text, GetParam().columns, AmbiguousWidth::narrow),
            GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WrapWordsTest,
    ::testing::Values(WrapCase{"push the literal 3", 80, {"push the literal 3"}},
                      WrapCase{"push the literal 3", 10, {"push the", "literal 3"}},
                      WrapCase{"two operators in a row", 9, {"two", "operators", "in a row"}},
                      // A word wider than the whole line is broken at the edge.
                      WrapCase{"apply 123456789012", 8, {"apply", "12345678", "9012"}},
                      WrapCase{"a  b", 80, {"a b"}},  // blanks in a row are one
                      WrapCase{"", 10, {""}},
                      // Between two Chinese characters, but never before a closing mark.
                      WrapCase{"将整数压入操作数栈", 8, {"将整数压", "入操作数", "栈"}},
                      WrapCase{"结果为：15", 6, {"结果", "为：15"}},
                      WrapCase{"计算 7-2=5", 6, {"计算", "7-2=5"}},
                      // Nor after an opening mark.
                      WrapCase{"括号（规则）", 6, {"括号", "（规", "则）"}},
                      // a closing mark never starts a line: it goes with the one before
                      WrapCase{"一二三，四", 6, {"一二", "三，四"}},
                      WrapCase{"中", 1, {"中"}}));  // a character wider than the line still goes

struct RowsCase {
  std::string text;
  std::size_t columns;
  std::size_t rows;
};

void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.text << " in " << c.columns; }

class RowsOfTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(RowsOfTest, RowsTheTerminalGives) {
  EXPECT_EQ(rows_of(GetParam().text, GetParam().columns, AmbiguousWidth::narrow), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RowsOfTest,
    ::testing::Values(RowsCase{"", 80, 0}, RowsCase{"a\n\nb\n", 80, 3}, RowsCase{"abc", 80, 1},
                      RowsCase{std::string(80, 'x') + "\n", 80, 1},
                      RowsCase{std::string(81, 'x') + "\n", 80, 2},
                      RowsCase{std::string(160, 'x') + "\n", 80, 2},
                      // A wide character that cannot take the last column starts the next row.
                      RowsCase{std::string(79, 'x') + "中", 80, 2},
                      RowsCase{std::string(78, 'x') + "中", 80, 1}));

TEST(RowsOfTest, AmbiguousCharactersFollowTheConsole) {
  EXPECT_EQ(rows_of("\u2026\u2026", 3, AmbiguousWidth::narrow), 1U);
  EXPECT_EQ(rows_of("\u2026\u2026", 3, AmbiguousWidth::wide), 2U);
}

}  // namespace
}  // namespace orvane
