// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/format_result.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/double_text.h"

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
  const auto end =
      write_scientific(text.data(), text.data() + text.size(), magnitude, significant_digits - 1)
          .ptr;
  Decimal decimal{};
  decimal.digits[0] = text[0];  // then the point, which is skipped
  std::copy_n(text.data() + 2, significant_digits - 1, decimal.digits.begin() + 1);
  const char* exponent = text.data() + significant_digits + 2;  // past "e"
  std::from_chars(*exponent == '+' ? exponent + 1 : exponent, end, decimal.exponent);
  return decimal;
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

// Writes the `count` decimal digits of `value` (below 10^count), leading zeros
// included.
void write_padded(std::uint64_t value, char* out, std::size_t count) {
  for (std::size_t i = count; i > 0; --i) {
    out[i - 1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// The two digits of every number below 100, "00" to "99".
constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> table{};
  for (std::size_t n = 0; n < 100; ++n) {
    table[2 * n] = static_cast<char>('0' + n / 10);
    table[2 * n + 1] = static_cast<char>('0' + n % 10);
  }
  return table;
}();

// Writes the decimal digits of `value` so that they end at `end`, two at a
// time from the last; returns where they begin ("0" for 0).
char* write_digits_before(std::uint64_t value, char* end) {
  while (value >= 100) {
    const auto pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    *--end = digit_pairs[pair + 1];
    *--end = digit_pairs[pair];
  }
  if (value >= 10) {
    const auto pair = static_cast<std::size_t>(value) * 2;
    *--end = digit_pairs[pair + 1];
    *--end = digit_pairs[pair];
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

// Writes the four digits of `value` (below 10^4), leading zeros included.
void write_four_digits(std::uint32_t value, char* out) {
  const std::size_t high = std::size_t{value / 100} * 2;
  const std::size_t low = std::size_t{value % 100} * 2;
  out[0] = digit_pairs[high];
  out[1] = digit_pairs[high + 1];
  out[2] = digit_pairs[low];
  out[3] = digit_pairs[low + 1];
}

// The fast texts are built around a point at this place of the buffer: the
// integer digits (at most 16) and the sign before it, the decimals after it.
constexpr std::size_t fast_point = 20;

// The exact digit path, below, is the one place of the console allowed to be
// hard. What it buys: the 17 digits of a value that is neither an integer nor
// tiny come from integer arithmetic on its exact binary value instead of the
// library's shortest-or-precision conversion, which is about 7% of the
// instructions and 5% of the time of a whole run. Measured at commit baf06a4
// on the comparison's 1,000,000 lines (scripts/compare.sh makes them), with
// the commands of docs/development.md's Measuring section: callgrind on the
// first 20,000 and 40,000 lines, the difference per line, 2,658 instructions
// a line with the path and 2,877 with to_chars alone (this function calling
// to_decimal only); whole processes on one core, medians of 9 interleaved
// runs, 0.198 s against 0.210 s. How it is checked: the table test; the model
// test, against the independent model, over the whole range of doubles,
// quotients of small literals, powers of ten and halves; the fuzzer, against
// the same model; and the comparison's output, byte for byte. Remove it only
// together with its figures.
__extension__ typedef unsigned __int128 Wide;  // NOLINT(modernize-use-using): pedantic builds

// A fraction of at most this many bits goes through 64-bit digits: times 10 it
// stays below 2^64, and times 10^18 (< 2^60) below 2^120, inside a Wide.
constexpr int narrow_fraction_bits = 60;
// A fraction of at most this many bits goes through Wide digits: times 10 it
// stays below 2^124. A value with a longer fraction (below 2^-68, where
// no four decimals show) takes the library's conversion.
constexpr int wide_fraction_bits = 120;

// The 18 digits (17 and one for the rounding) of integer + rest / 2^shift, for
// 0 < shift <= narrow_fraction_bits: the integer's digits, then the fraction's
// leading zeros one by one while the integer is 0, then every other digit from
// one product with a power of ten. Returns true when a part of the
// fraction is left beyond the 18 digits.
bool digits_in_64_bits(std::uint64_t integer, std::uint64_t rest, int shift,
                       std::array<char, significant_digits + 1>& digits, Decimal& decimal) {
  static constexpr std::array<std::uint64_t, 19> powers = [] {
    std::array<std::uint64_t, 19> table{};
    table[0] = 1;
    for (std::size_t i = 1; i < table.size(); ++i) table[i] = table[i - 1] * 10;
    return table;
  }();
  std::size_t count = 0;
  decimal.exponent = -1;
  if (integer != 0) {
    count = static_cast<std::size_t>(
        std::to_chars(digits.data(), digits.data() + digits.size(), integer).ptr - digits.data());
    decimal.exponent = static_cast<int>(count) - 1;
  } else {
    for (std::uint64_t tenfold = rest * 10; (tenfold >> shift) == 0; tenfold = rest * 10) {
      rest = tenfold;  // a leading zero of a value below 1
      --decimal.exponent;
    }
  }
  const std::size_t wanted = digits.size() - count;
  const Wide product = Wide{rest} * powers[wanted];
  write_padded(static_cast<std::uint64_t>(product >> shift), digits.data() + count, wanted);
  return (product & ((Wide{1} << shift) - 1)) != 0;
}

// The same for narrow_fraction_bits < shift <= wide_fraction_bits, where the
// integer is 0: one digit at a time from the fraction times ten, in a Wide.
bool digits_in_128_bits(Wide rest, int shift, std::array<char, significant_digits + 1>& digits,
                        Decimal& decimal) {
  const Wide mask = (Wide{1} << shift) - 1;
  std::size_t count = 0;
  decimal.exponent = -1;
  while (count < digits.size()) {
    rest *= 10;
    const auto digit = static_cast<char>('0' + static_cast<int>(rest >> shift));
    rest &= mask;
    if (count == 0 && digit == '0') {
      --decimal.exponent;  // a leading zero of a value below 1
    } else {
      digits[count++] = digit;
    }
  }
  return rest != 0;
}

// Rounds the magnitude to 17 significant digits, correctly, from its exact
// value: a normal double is m / 2^shift with a 53-bit m; where 0 < shift <=
// wide_fraction_bits (not an integer, and not tiny) its digits come from
// integer arithmetic. Ties
// go to even, as in the conversion above. Returns false, with `decimal`
// unspecified, outside that range.
bool to_decimal_exactly(double magnitude, Decimal& decimal) {
  constexpr int mantissa_bits = 52;
  constexpr int exponent_bias = 1075;  // 1023, and the 52 bits of the mantissa
  const auto bits = bits_of(magnitude);
  const auto biased_exponent = static_cast<int>(bits >> mantissa_bits);  // no sign bit
  const int shift = exponent_bias - biased_exponent;
  if (biased_exponent == 0 || shift <= 0 || shift > wide_fraction_bits) return false;
  const std::uint64_t hidden = std::uint64_t{1} << mantissa_bits;
  const std::uint64_t mantissa = (bits & (hidden - 1)) | hidden;
  std::array<char, significant_digits + 1> digits{};  // one more, for the rounding
  const bool rest_left =
      shift <= narrow_fraction_bits
          ? digits_in_64_bits(mantissa >> shift, mantissa & ((std::uint64_t{1} << shift) - 1),
                              shift, digits, decimal)
          : digits_in_128_bits(Wide{mantissa}, shift, digits, decimal);
  std::copy_n(digits.begin(), significant_digits, decimal.digits.begin());
  const char dropped = digits[significant_digits];
  const bool odd = ((decimal.digits[significant_digits - 1] - '0') & 1) != 0;
  if (dropped > '5' || (dropped == '5' && (rest_left || odd))) {
    if (increment(decimal.digits.data(), decimal.digits.data() + significant_digits)) {
      decimal.digits[0] = '1';
      ++decimal.exponent;
    }
  }
  return true;
}

// Returns the digit of `decimal` at the place 10^place, 0 outside its 17 digits.
char digit_at(const Decimal& decimal, int place) {
  const int index = decimal.exponent - place;
  return index >= 0 && index < significant_digits ? decimal.digits[static_cast<std::size_t>(index)]
                                                  : '0';
}

// An integer below 2^53 has at most 16 digits, all exact: the four steps leave
// it as it is, with four zeros.
std::string_view format_integer(double value, char* text) {
  const auto magnitude = static_cast<std::uint64_t>(std::fabs(value));
  char* const point = text + fast_point;
  char* first = write_digits_before(magnitude, point);
  if (value < 0) *--first = '-';
  std::copy_n(".0000", decimals + 1, point);
  return {first, static_cast<std::size_t>(point + decimals + 1 - first)};
}

// The fast path below writes a value that is not an integer, below 10^12 in
// magnitude and with a fraction of at most 64 bits (at least 2^-11) from its
// exact binary value: the integer part, then the fraction's first five
// decimals and what is left of it from one 64x64->128-bit product. Below
// 10^12 the 17 significant digits reach past the fifth decimal, so the rule's
// only effect there is a carry of the rounding to 17 digits into the fifth
// decimal. That changes the text only when the fifth decimal is 4 and every
// digit after it up to the 17th significant one is 9 (4 turns into 5, a half);
// a carry into a 9 rounds up either way. There the exact path decides.
constexpr double fast_limit = 1e12;
constexpr int fast_fraction_bits = 64;

// nines_at_least[n] is the least 64-bit fraction whose first n decimals are all
// 9: 2^64 - floor(2^64 / 10^n); 0 for n = 0.
constexpr std::array<std::uint64_t, 13> nines_at_least = [] {
  std::array<std::uint64_t, 13> table{};
  Wide power = 1;
  for (std::size_t n = 1; n < table.size(); ++n) {
    power *= 10;
    table[n] = static_cast<std::uint64_t>((Wide{1} << 64) - (Wide{1} << 64) / power);
  }
  return table;
}();

// Counts the digits after the fifth decimal up to the 17th significant one:
// 12 - k for k integer digits, and at least 12 below 1 (12 is taken, which
// can only send more values to the exact path).
std::size_t digits_after_fifth(std::size_t integer_digits, std::uint64_t integer) {
  return integer == 0 ? 12 : 12 - integer_digits;
}

// Writes the text of `value` by the fast path; returns false, with `text`
// unspecified, where the path does not apply or the exact path must decide.
bool format_fast(double value, char* text, std::string_view& result) {
  constexpr int mantissa_bits = 52;
  constexpr int exponent_bias = 1075;
  const double magnitude = std::fabs(value);
  if (!(magnitude < fast_limit)) return false;
  const auto bits = bits_of(magnitude);
  const auto biased_exponent = static_cast<int>(bits >> mantissa_bits);
  const int shift = exponent_bias - biased_exponent;  // magnitude = mantissa / 2^shift
  if (biased_exponent == 0 || shift <= 0 || shift > fast_fraction_bits) return false;
  const std::uint64_t hidden = std::uint64_t{1} << mantissa_bits;
  const std::uint64_t mantissa = (bits & (hidden - 1)) | hidden;
  std::uint64_t integer = shift == fast_fraction_bits ? 0 : mantissa >> shift;
  const std::uint64_t fraction = mantissa << (fast_fraction_bits - shift);  // times 2^64
  const Wide product = Wide{fraction} * 100000;
  const auto five_decimals = static_cast<std::uint32_t>(product >> fast_fraction_bits);
  const auto rest = static_cast<std::uint64_t>(product);
  const std::uint32_t fifth = five_decimals % 10;

  char* const point = text + fast_point;
  char* first = write_digits_before(integer, point);
  const auto integer_digits = static_cast<std::size_t>(point - first);
  if (fifth == 4 && rest >= nines_at_least[digits_after_fifth(integer_digits, integer)]) {
    return false;
  }
  std::uint32_t four_decimals = five_decimals / 10 + (fifth >= 5 ? 1 : 0);
  if (four_decimals == 10000) {  // 9.99995 gives 10.0000
    four_decimals = 0;
    first = write_digits_before(++integer, point);
  }
  *point = '.';
  write_four_digits(four_decimals, point + 1);
  if (value < 0) *--first = '-';
  char* const end = point + 1 + decimals;
  result = {first, static_cast<std::size_t>(end - first)};
  return true;
}

// Writes the text by the digit path alone, at `text` as format_result does.
std::string_view exactly(double value, char* text) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  Decimal decimal{};
  if (!to_decimal_exactly(std::fabs(value), decimal)) decimal = to_decimal(std::fabs(value));
  // The text is built in place: a sign, a spare place for a carry, the digits
  // from the highest integer place down to 10^-4, and the point put in last.
  char* const digits = text + 2;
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
  return {first, static_cast<std::size_t>(end + 1 - first)};
}

}  // namespace

std::string format_result(double value) {
  ResultBuffer text;
  return std::string(format_result(value, text));
}

std::string_view format_result(double value, ResultBuffer& text) {
  return format_result(value, text.data());
}

std::string_view format_result(double value, char* text) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  constexpr double exact_integers = 9007199254740992.0;  // 2^53
  // Below 2^53 a value is an integer when the conversion to one and back keeps it.
  if (std::fabs(value) < exact_integers &&
      value == static_cast<double>(static_cast<std::int64_t>(value))) {
    return format_integer(value, text);
  }

  std::string_view fast;
  if (format_fast(value, text, fast)) return fast;
  return exactly(value, text);
}

std::string_view format_result_exactly(double value, ResultBuffer& text) {
  return exactly(value, text.data());
}

std::size_t result_room(double value) {
  // Below 10^15 every path writes within the first 25 bytes: the fast ones
  // up to the point at 20 and its five places, the exact one from 2 on.
  return std::fabs(value) < 1e15 ? small_room : std::tuple_size_v<ResultBuffer>;
}

std::size_t write_result_text(std::string_view before, double value, std::string_view after,
                              char* out) {
  char* const number = std::copy(before.begin(), before.end(), out);
  const std::string_view text = format_result(value, number);
  char* const end = number + text.size();
  if (text.data() != number) std::memmove(number, text.data(), text.size());
  return static_cast<std::size_t>(std::copy(after.begin(), after.end(), end) - out);
}

}  // namespace orvane
