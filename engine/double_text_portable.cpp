// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/double_text_portable.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace orvane {
namespace {

// Returns `text` copied to [first, last), or value_too_large where it does
// not fit.
std::to_chars_result put(char* first, char* last, std::string_view text) {
  if (static_cast<std::size_t>(last - first) < text.size()) {
    return {last, std::errc::value_too_large};
  }
  return {std::copy(text.begin(), text.end(), first), std::errc()};
}

// Returns true where [at, last) begins with `word`, in either case.
bool begins_with_word(const char* at, const char* last, std::string_view word) {
  if (static_cast<std::size_t>(last - at) < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = at[i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[i]) return false;
  }
  return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A value's shortest digits: v = 0.d1d2...dn * 10^(point), d1 not 0.
struct Digits {
  std::string digits;
  int point = 0;
};

// Returns the digits and exponent of "%.*e" text "d.ddde[+-]xx".
Digits digits_of(const std::string& scientific) {
  Digits out;
  const std::size_t e = scientific.find('e');
  for (std::size_t i = 0; i < e; ++i) {
    if (is_digit(scientific[i])) out.digits += scientific[i];
  }
  out.point = static_cast<int>(std::strtol(scientific.c_str() + e + 1, nullptr, 10)) + 1;
  return out;
}

// Returns the digits one unit in their last place away, up or down, as many
// digits long; the point moves where a carry or a borrow changes the first.
Digits neighbour(Digits d, bool up) {
  std::string& s = d.digits;
  std::size_t i = s.size();
  if (up) {
    while (i > 0 && s[i - 1] == '9') s[--i] = '0';
    if (i == 0) {  // 9.99 up: 10.00, kept as long: 1.000, one place up
      s.insert(s.begin(), '1');
      s.pop_back();
      ++d.point;
    } else {
      ++s[i - 1];
    }
  } else {
    while (i > 0 && s[i - 1] == '0') s[--i] = '9';
    if (i > 0) --s[i - 1];
    if (s[0] == '0') {  // 1.000 down: 0.999, kept as long: 9.990, one place down
      s.erase(s.begin());
      s.push_back('0');
      --d.point;
    }
  }
  return d;
}

// Returns true where the digits read back as `magnitude`.
bool reads_back(const Digits& d, double magnitude) {
  const std::string text = "0." + d.digits + "e" + std::to_string(d.point);
  return std::strtod(text.c_str(), nullptr) == magnitude;
}

Digits without_trailing_zeros(Digits d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Returns the fewest digits that read back as `magnitude` (finite, above
// 0), the nearest where several of that length do.
Digits shortest_digits(double magnitude) {
  char text[64];
  for (int precision = 0;; ++precision) {
    (void)std::snprintf(text, sizeof text, "%.*e", precision, magnitude);
    const Digits nearest = digits_of(text);
    if (reads_back(nearest, magnitude) || precision >= 16) return without_trailing_zeros(nearest);
    // The nearest is outside the interval that reads back where that is
    // narrower on its side (at a power of two): the other one may be in it.
    const double printed = std::strtod(text, nullptr);
    const Digits other = neighbour(nearest, printed < magnitude);
    if (reads_back(other, magnitude)) return without_trailing_zeros(other);
  }
}

// Returns the digits as "%e" would write them: d[.ddd]e+XX.
std::string exponent_form(const Digits& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) text.append(".").append(d.digits, 1, std::string::npos);
  const int exponent = d.point - 1;
  text += exponent < 0 ? "e-" : "e+";
  const std::string power = std::to_string(std::abs(exponent));
  if (power.size() < 2) text += '0';
  return text + power;
}

// Returns `magnitude`, of the digits `d`, as "%f" would write them, with no
// more digits after the point; an integer as "%.0f" writes it, every digit
// of its exact value.
std::string plain_form(const Digits& d, double magnitude) {
  const auto count = static_cast<int>(d.digits.size());
  if (d.point <= 0) return "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
  if (d.point >= count) {
    std::string text(static_cast<std::size_t>(d.point) + 2, '\0');
    text.resize(
        static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.0f", magnitude)));
    return text;
  }
  std::string text = d.digits;
  text.insert(static_cast<std::size_t>(d.point), ".");
  return text;
}

}  // namespace

std::from_chars_result portable_read_double(const char* first, const char* last, double& value) {
  const char* at = first;
  const bool negative = at != last && *at == '-';
  if (negative) ++at;
  if (begins_with_word(at, last, "inf")) {
    at += begins_with_word(at, last, "infinity") ? 8 : 3;
    value = negative ? -HUGE_VAL : HUGE_VAL;
    return {at, std::errc()};
  }
  if (begins_with_word(at, last, "nan")) {
    at += 3;
    if (at != last && *at == '(') {  // nan(chars): letters, digits and _
      const char* close = at + 1;
      while (close != last &&
             (is_digit(*close) || *close == '_' || (*close >= 'a' && *close <= 'z') ||
              (*close >= 'A' && *close <= 'Z'))) {
        ++close;
      }
      if (close != last && *close == ')') at = close + 1;
    }
    value = std::copysign(std::nan(""), negative ? -1.0 : 1.0);
    return {at, std::errc()};
  }
  std::size_t digits = 0;
  bool nonzero = false;
  for (; at != last && is_digit(*at); ++at, ++digits) nonzero = nonzero || *at != '0';
  if (at != last && *at == '.') {
    for (++at; at != last && is_digit(*at); ++at, ++digits) nonzero = nonzero || *at != '0';
  }
  if (digits == 0) return {first, std::errc::invalid_argument};
  if (at != last && (*at == 'e' || *at == 'E')) {
    const char* power = at + 1;
    if (power != last && (*power == '+' || *power == '-')) ++power;
    if (power != last && is_digit(*power)) {
      while (power != last && is_digit(*power)) ++power;
      at = power;
    }
  }
  const std::string text(first, at);
  errno = 0;
  const double read = std::strtod(text.c_str(), nullptr);
  const bool overflow = std::isinf(read);
  const bool underflow = read == 0.0 && nonzero;
  if (overflow || underflow) return {at, std::errc::result_out_of_range};
  value = read;
  return {at, std::errc()};
}

std::to_chars_result portable_write_double(char* first, char* last, double value) {
  const std::string_view sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return put(first, last, std::string(sign) + "nan");
  if (std::isinf(value)) return put(first, last, std::string(sign) + "inf");
  if (value == 0.0) return put(first, last, std::string(sign) + "0");
  const Digits digits = shortest_digits(std::fabs(value));
  const std::string exponent = exponent_form(digits);
  const std::string plain = plain_form(digits, std::fabs(value));
  // The shorter form; the plain one where they are as long.
  return put(first, last, std::string(sign) + (plain.size() <= exponent.size() ? plain : exponent));
}

std::to_chars_result portable_write_scientific(char* first, char* last, double value,
                                               int precision) {
  std::string text(512, '\0');
  const int length = std::snprintf(text.data(), text.size(), "%.*e", precision, value);
  if (length < 0) return {last, std::errc::value_too_large};
  if (static_cast<std::size_t>(length) >= text.size()) {
    text.resize(static_cast<std::size_t>(length) + 1);
    (void)std::snprintf(text.data(), text.size(), "%.*e", precision, value);
  }
  text.resize(static_cast<std::size_t>(length));
  return put(first, last, text);
}

}  // namespace orvane
