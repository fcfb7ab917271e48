// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/format_result.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

struct FormatCase {
  double value;
  std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.text; }

class FormatResultTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatResultTest, FourDecimals) {
  EXPECT_EQ(format_result(GetParam().value), GetParam().text);
}

// The answer made where it goes: the texts around the value, in a room of
// exactly the size asked for (a sanitizer build sees a byte written past it).
TEST_P(FormatResultTest, MadeWhereItGoes) {
  for (const auto& [before, after] : {std::pair<std::string, std::string>{"", ""},
                                      std::pair<std::string, std::string>{"计算结果为:", "。\n"}}) {
    std::vector<char> room(before.size() + after.size() + result_room(GetParam().value));
    const std::size_t written = write_result_text(before, GetParam().value, after, room.data());
    ASSERT_LE(written, room.size());
    std::string expected = before;
    expected.append(GetParam().text).append(after);
    EXPECT_EQ(std::string(room.data(), written), expected);
  }
}

constexpr double inf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Ordinary, FormatResultTest,
                         ::testing::Values(FormatCase{7, "7.0000"}, FormatCase{1.0 / 3, "0.3333"},
                                           FormatCase{2.0 / 3, "0.6667"}, FormatCase{7.5, "7.5000"},
                                           FormatCase{-10, "-10.0000"},
                                           FormatCase{-2147483648.0, "-2147483648.0000"},
                                           FormatCase{123456.789, "123456.7890"}));

// The 17-digit string is rounded by its first dropped digit, halves away from
// zero; the exact binary value does not matter. The C library would print
// 0.0312, 12345678.1234 and 1.0000 for the first three.
INSTANTIATE_TEST_SUITE_P(
    Rounding, FormatResultTest,
    ::testing::Values(FormatCase{1.0 / 32, "0.0313"}, FormatCase{12345678.12345, "12345678.1235"},
                      FormatCase{-1.0 / 32, "-0.0313"}, FormatCase{2.00005, "2.0000"},
                      FormatCase{9.99995, "10.0000"}, FormatCase{0.99995, "1.0000"},
                      FormatCase{99999.99995, "99999.9999"}, FormatCase{9999.99995, "9999.9999"},
                      FormatCase{0.00005, "0.0001"}, FormatCase{0.00004999, "0.0000"},
                      // 10045/100000#: below 1, the fast path's carry into the fourth
                      // decimal.
                      FormatCase{10045.0 / 100000, "0.1005"}));

INSTANTIATE_TEST_SUITE_P(
    Sign, FormatResultTest,
    ::testing::Values(FormatCase{0.0, "0.0000"}, FormatCase{-0.0, "0.0000"},
                      FormatCase{-1.0 / 999 / 99, "-0.0000"},
                      FormatCase{-std::numeric_limits<double>::denorm_min(), "-0.0000"},
                      FormatCase{std::numeric_limits<double>::denorm_min(), "0.0000"}));

// Each of these is just below a half of the fourth decimal, at x.xxxx4 and then
// 9s up to the 17th significant digit, and the rounding to 17 digits carries
// into the fifth decimal: the text rounds up. The last has 12 integer digits,
// where the 17th digit is the fifth decimal itself.
INSTANTIATE_TEST_SUITE_P(
    CarryIntoTheFifthDecimal, FormatResultTest,
    ::testing::Values(FormatCase{3.00115, "3.0012"}, FormatCase{123.00035, "123.0004"},
                      FormatCase{654321.00055, "654321.0006"},
                      FormatCase{987654321.00035, "987654321.0004"},
                      FormatCase{std::bit_cast<double>(0xc24995b44802dc31), "-219771604997.7203"}));

// Integer digits past the 17th significant one are written as 0.
INSTANTIATE_TEST_SUITE_P(
    Large, FormatResultTest,
    ::testing::Values(FormatCase{2147483647.0 * 2147483647.0, "4611686014132420600.0000"},
                      FormatCase{1e17, "100000000000000000.0000"},
                      FormatCase{1e300, "10000000000000001" + std::string(284, '0') + ".0000"},
                      FormatCase{-DBL_MAX,
                                 "-17976931348623157" + std::string(292, '0') + ".0000"}));

INSTANTIATE_TEST_SUITE_P(NonFinite, FormatResultTest,
                         ::testing::Values(FormatCase{inf, "inf"}, FormatCase{-inf, "-inf"},
                                           FormatCase{std::nan(""), "nan"},
                                           FormatCase{-std::nan(""), "nan"}));

}  // namespace
}  // namespace orvane
