// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/precedence_evaluator.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/eval_state.h"
#include "engine/syntax_check.h"

namespace orvane {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_operator_char(char c) {
  switch (c) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '(':
    case ')':
    case '#': return true;
    default: return false;
  }
}

char relation(char incoming, char top) {
  return precedence_table[operator_index(incoming)][operator_index(top)];
}

// The terminator has reached the marker: the line is done when exactly one
// value is left, and not a valid expression otherwise (3.14#, 1 2#, abc#).
void finish_line() {
  const bool one_value = operands_at_least(1) && !operands_at_least(2);
  g_outcome = one_value ? OUTCOME_DONE : OUTCOME_INVALID;
}

// Refuses a zero divisor; -0.0 counts as zero.
double divide(double a, double b) {
  if (b == 0.0) {
    g_outcome = OUTCOME_DIVIDE_BY_ZERO;
    return 0.0;
  }
  return a / b;
}

// Pops the right and then the left operand and returns their combination by `op`
// (+ - * /). Sets OUTCOME_INVALID when fewer than two operands are stacked and
// OUTCOME_DIVIDE_BY_ZERO for a zero divisor; the value returned then means nothing.
double apply_operator(char op) {
  if (!operands_at_least(2)) {
    g_outcome = OUTCOME_INVALID;
    return 0.0;
  }
  const double b = pop_operand();
  const double a = pop_operand();
  switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return divide(a, b);
  }
}

// Pops the top operator, applies it, and pushes the value unless that failed.
void reduce() {
  const double value = apply_operator(pop_operator());
  if (g_outcome == OUTCOME_PENDING) push_operand(value);
}

// Each pass compares c with t, the top of the operator stack, and takes the
// first rule that fits:
//   1. the outcome is decided                   stop
//   2. relation 'E', or "#" over "("            unbalanced parentheses
//   3. "#" over the marker "#"                  the line is finished
//   4. relation '>', or c is "("                stack c
//   5. ")" over "("                             drop the matched pair
//   6. otherwise                                reduce, and pass again
void handle_operator(char c) {
  while (g_outcome == OUTCOME_PENDING) {
    const char t = top_operator();
    const char r = relation(c, t);
    if (r == 'E' || (c == '#' && t == '(')) {
      g_outcome = OUTCOME_UNBALANCED;
    } else if (c == '#' && t == '#') {
      finish_line();
    } else if (r == '>' || c == '(') {
      push_operator(c);
      return;
    } else if (c == ')' && t == '(') {
      pop_operator();
      return;
    } else {
      reduce();
    }
  }
}

void scan_character(char c) {
  if (is_operator_char(c)) {
    handle_operator(c);
  } else if (is_digit(c)) {
    push_operand(read_literal(g_cursor));
  }
}

}  // namespace

// The syntax check runs first; the marker is pushed whatever it found, and the
// scan then runs only while the outcome is pending. The first "#" ends the scan.
void evaluate_line() {
  g_cursor = g_input;
  check_syntax();
  g_cursor = g_input;
  push_operator('#');
  for (; g_outcome == OUTCOME_PENDING && *g_cursor != '\0'; ++g_cursor) {
    scan_character(*g_cursor);
  }
  if (g_outcome == OUTCOME_DONE) g_result = pop_operand();
}

// Up to 15 digits the literal is an integer below 2^53, which a double holds
// exactly; a longer one is rounded by from_chars.
double read_literal(const char* p) {
  constexpr std::ptrdiff_t exact_digits = 15;
  const char* end = p;
  std::uint64_t integer = 0;
  for (; is_digit(*end); ++end) integer = integer * 10 + static_cast<std::uint64_t>(*end - '0');
  g_cursor = end - 1;
  if (end - p <= exact_digits) return static_cast<double>(integer);
  double value = 0.0;
  if (std::from_chars(p, end, value).ec == std::errc::result_out_of_range) value = HUGE_VAL;
  return value;
}

}  // namespace orvane
