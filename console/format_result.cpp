#include "console/format_result.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace orvane {
namespace {

constexpr int significant_digits = 17;
constexpr int decimals = 4;

struct Decimal {
  std::array<char, significant_digits> digits;  // the first one is not 0 unless the value is
  int exponent;                                 // place of digits[0] is 10^exponent
};

// Rounds the magnitude to 17 significant digits, correctly.
Decimal to_decimal(double magnitude) {
  std::array<char, 32> text{};  // d.dddddddddddddddde+ddd
  const auto end = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                 std::chars_format::scientific, significant_digits - 1)
                       .ptr;
  Decimal decimal{};
  decimal.digits[0] = text[0];  // then the point, which is skipped
  std::copy_n(text.data() + 2, significant_digits - 1, decimal.digits.begin() + 1);
  const char* exponent = text.data() + significant_digits + 2;  // past "e"
  std::from_chars(*exponent == '+' ? exponent + 1 : exponent, end, decimal.exponent);
  return decimal;
}

// Returns the digit of `decimal` at the place 10^place, 0 outside its 17 digits.
char digit_at(const Decimal& decimal, int place) {
  const int index = decimal.exponent - place;
  return index >= 0 && index < significant_digits ? decimal.digits[static_cast<std::size_t>(index)]
                                                  : '0';
}

// Adds one unit in the last place to the decimal digits [first, last); returns
// true when the carry runs out of the first digit (all were 9, now all 0).
bool increment(const char* first, char* last) {
  for (char* digit = last; digit != first;) {
    if (*--digit != '9') {
      ++*digit;
      return false;
    }
    *digit = '0';
  }
  return true;
}

// An integer below 2^53 has at most 16 digits, all exact: the four steps leave
// it as it is, with four zeros.
std::string format_integer(double value) {
  const auto magnitude = static_cast<std::uint64_t>(std::fabs(value));
  std::array<char, 1 + 20 + 1 + decimals> text{};  // sign, up to 20 digits, point, decimals
  char* first = text.data() + 1;
  char* end = std::to_chars(first, first + 20, magnitude).ptr;
  if (value < 0) *--first = '-';
  end = std::copy_n(".0000", decimals + 1, end);
  return {first, end};
}

}  // namespace

std::string format_result(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  constexpr double exact_integers = 9007199254740992.0;  // 2^53
  if (std::fabs(value) < exact_integers && value == std::trunc(value)) return format_integer(value);

  const Decimal decimal = to_decimal(std::fabs(value));
  // The text is built in place: a sign, a spare place for a carry, the digits
  // from the highest integer place down to 10^-4, and the point put in last.
  std::array<char, 2 + 309 + decimals + 1> text{};
  char* const digits = text.data() + 2;
  char* end = digits;
  for (int place = decimal.exponent > 0 ? decimal.exponent : 0; place >= -decimals; --place) {
    *end++ = digit_at(decimal, place);
  }
  char* first = digits;
  if (digit_at(decimal, -decimals - 1) >= '5' && increment(digits, end)) *--first = '1';
  if (std::signbit(value) && value != 0.0) *--first = '-';
  // Move the decimals one place right to make room for the point.
  std::copy_backward(end - decimals, end, end + 1);
  end[-decimals] = '.';
  return {first, end + 1};
}

}  // namespace orvane
