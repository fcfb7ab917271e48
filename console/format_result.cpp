#include "console/format_result.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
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
  decimal.digits[0] = text[0];
  for (int i = 1; i < significant_digits; ++i)
    decimal.digits[static_cast<std::size_t>(i)] = text[static_cast<std::size_t>(i) + 1];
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

// Adds one unit in the last place to a string of decimal digits.
void increment(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string format_result(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  const Decimal decimal = to_decimal(std::fabs(value));
  // The digits from the highest integer place down to 10^-4, as one integer.
  std::string digits;
  for (int place = decimal.exponent > 0 ? decimal.exponent : 0; place >= -decimals; --place) {
    digits += digit_at(decimal, place);
  }
  if (digit_at(decimal, -decimals - 1) >= '5') increment(digits);

  std::string text = std::signbit(value) && value != 0.0 ? "-" : "";
  const std::size_t point = digits.size() - decimals;
  text.append(digits, 0, point);
  text += '.';
  text.append(digits, point, decimals);
  return text;
}

}  // namespace orvane
