// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/reference_model.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace orvane::model {
namespace {

constexpr std::int32_t pending = 0, done = 1, divide_by_zero = 2, unbalanced = 4, invalid = 8;

bool digit(char c) { return c >= '0' && c <= '9'; }
bool arithmetic(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// A forbidden neighbourhood anywhere in the line. The engine's "operator flag"
// is set exactly when the previous character was an operator, so the rules are
// pure pair tests.
bool malformed(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char p = i > 0 ? line[i - 1] : '\0';
    const char c = line[i];
    const char n = i + 1 < line.size() ? line[i + 1] : '\0';
    if ((c == '(' && digit(p)) || (c == ')' && p == '(') || (digit(c) && p == ')')) return true;
    if (arithmetic(c) && (arithmetic(p) || n == ')' || p == '(')) return true;
  }
  return false;
}

struct Machine {
  std::vector<double> values;
  std::vector<char> operators{'#'};
  std::int32_t outcome = pending;

  // Whether the operator on top is applied before `incoming` is looked at again.
  // "+" and "*" on top wait for everything after them of their own level, "-"
  // and "/" do not; "*" and "/" bind tighter than "+" and "-".
  static bool applies_before(char top, char incoming) {
    if (!arithmetic(top)) return false;
    switch (incoming) {
      case '+':
      case '-': return top != '+';
      case '*':
      case '/': return top == '/';
      case ')':
      case '#': return true;
      default: return false;  // "(" is always stacked
    }
  }

  void apply() {
    const char op = operators.back();
    operators.pop_back();
    if (values.size() < 2) {
      outcome = invalid;
      return;
    }
    const double b = values.back();
    values.pop_back();
    const double a = values.back();
    values.pop_back();
    if (op == '/' && b == 0.0) {
      outcome = divide_by_zero;
      return;
    }
    values.push_back(op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b);
  }

  void feed(char incoming) {
    while (outcome == pending && applies_before(operators.back(), incoming)) apply();
    if (outcome != pending) return;
    const char top = operators.back();
    if (incoming == '#') {
      if (top == '#') {
        outcome = values.size() == 1 ? done : invalid;
      } else {
        outcome = unbalanced;  // an open "(" or a ")" that none opened
      }
    } else if (incoming == ')' && top == '(') {
      operators.pop_back();
    } else {
      operators.push_back(incoming);
    }
  }
};

}  // namespace

Verdict evaluate(std::string_view line) {
  line = line.substr(0, line.find('\0'));
  if (malformed(line)) return {invalid, 0.0};
  Machine machine;
  for (std::size_t i = 0; i < line.size() && machine.outcome == pending; ++i) {
    const char c = line[i];
    if (digit(c)) {
      const std::size_t end = line.find_first_not_of("0123456789", i);
      const std::string literal(line.substr(i, end - i));
      machine.values.push_back(std::strtod(literal.c_str(), nullptr));
      i = (end == std::string_view::npos ? line.size() : end) - 1;
    } else if (std::string_view("+-*/()#").find(c) != std::string_view::npos) {
      machine.feed(c);
    }
  }
  return {machine.outcome, machine.outcome == done ? machine.values.back() : 0.0};
}

namespace {

// A non-negative integer in base 10^9, least significant limb first.
using Big = std::vector<std::uint32_t>;

void multiply(Big& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : n) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % 1000000000U);
    carry = product / 1000000000U;
  }
  if (carry != 0) n.push_back(static_cast<std::uint32_t>(carry));
}

std::string decimal_digits(const Big& n) {
  std::string text = std::to_string(n.back());
  for (auto it = n.rbegin() + 1; it != n.rend(); ++it) {
    const std::string limb = std::to_string(*it);
    text.append(9 - limb.size(), '0').append(limb);
  }
  return text;
}

// The exact value of a finite non-negative double as digits and the count of
// them that stand after the decimal point.
std::pair<std::string, int> exact_decimal(double magnitude) {
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> 52);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  int exponent = biased == 0 ? -1074 : biased - 1075;
  if (biased != 0) mantissa |= std::uint64_t{1} << 52;
  Big n{static_cast<std::uint32_t>(mantissa % 1000000000U),
        static_cast<std::uint32_t>(mantissa / 1000000000U % 1000000000U),
        static_cast<std::uint32_t>(mantissa / 1000000000000000000U)};
  for (; exponent > 0; --exponent) multiply(n, 2);
  int fraction_digits = 0;
  for (; exponent < 0; ++exponent, ++fraction_digits) multiply(n, 5);  // m/2^k = m*5^k/10^k
  while (n.size() > 1 && n.back() == 0) n.pop_back();
  return {decimal_digits(n), fraction_digits};
}

// Rounds a digit string at `keep` digits by `up`; returns true on a carry out.
bool round_digits(std::string& digits, std::size_t keep, bool up) {
  digits.resize(keep);
  if (!up) return false;
  for (std::size_t i = keep; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

}  // namespace

std::string format(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  auto [digits, fraction_digits] = exact_decimal(std::fabs(value));
  // Place of the first digit, as a power of ten, once leading zeros are gone.
  const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
  digits.erase(0, first);
  int top_place = static_cast<int>(digits.size()) - 1 - fraction_digits;

  // Step 1: 17 significant digits, to nearest, ties to even.
  if (digits.size() > 17) {
    const std::string rest = digits.substr(17);
    const bool above_half =
        rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool tie = rest[0] == '5' && !above_half;
    if (round_digits(digits, 17, above_half || (tie && (digits[16] - '0') % 2 == 1))) {
      ++top_place;
      digits.resize(17);
    }
  }
  // Step 2: lay the digits out from the top place (at least 10^0) to 10^-5.
  std::string laid;
  for (int place = std::max(top_place, 0); place >= -5; --place) {
    const int index = top_place - place;
    laid += index >= 0 && index < static_cast<int>(digits.size())
                ? digits[static_cast<std::size_t>(index)]
                : '0';
  }
  const bool up = laid.back() >= '5';
  round_digits(laid, laid.size() - 1, up);
  // Steps 3 and 4.
  const bool negative = std::signbit(value) && value != 0.0;
  std::string text = negative ? "-" : "";
  text.append(laid, 0, laid.size() - 4).append(".").append(laid, laid.size() - 4, 4);
  return text;
}

}  // namespace orvane::model
