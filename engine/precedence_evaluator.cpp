// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/precedence_evaluator.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/eval_state.h"
#include "engine/syntax_check.h"

namespace orvane {
namespace {

// The evaluator is written once, over who watches it: `Unwatched`, whose
// calls are empty and inline away (evaluate_line(), the default path), or
// `Watched`, which builds each Step and tells a StepObserver
// (evaluate_line(StepObserver&)).
struct Unwatched {
  void refused(const char*) {}
  void begins(char = '\0', char = '\0', char = '\0') {}
  void applies(char) {}
  void operands(double, double) {}
  void taken(Step::Action, double = 0.0, std::size_t = 0) {}
};

class Watched {
 public:
  explicit Watched(StepObserver& observer) : observer_(observer) {}

  void refused(const char* at) { observer_.refused(at, neighbourhood_between(at[-1], *at)); }
  // A step begins: a literal, or `incoming` read over `top` with their entry.
  void begins(char incoming = '\0', char top = '\0', char entry = '\0') {
    step_ = Step{Step::Action::literal, incoming, top, entry};
    observer_.step_begins();
  }
  void applies(char op) { step_.op = op; }
  void operands(double left, double right) {
    step_.left = left;
    step_.right = right;
  }
  void taken(Step::Action action, double value = 0.0, std::size_t count = 0) {
    step_.action = action;
    step_.value = value;
    step_.count = count;
    observer_.step_taken(step_);
  }

 private:
  StepObserver& observer_;
  Step step_{};
};

using Action = Step::Action;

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

// Returns how many values the operand stack holds.
std::size_t operand_count() {
  std::size_t count = 0;
  for (const OperandNode* node = g_operand_top; node != nullptr; node = node->next) ++count;
  return count;
}

// The terminator has reached the marker: the line is done when exactly one
// value is left, and not a valid expression otherwise (3.14#, 1 2#, abc#).
template <typename Watcher>
void finish_line(Watcher& watcher) {
  const bool one_value = operands_at_least(1) && !operands_at_least(2);
  g_outcome = one_value ? OUTCOME_DONE : OUTCOME_INVALID;
  if (one_value) {
    watcher.taken(Action::result, g_operand_top->value);
  } else {
    watcher.taken(Action::values_at_end, 0.0, operand_count());
  }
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
template <typename Watcher>
double apply_operator(char op, Watcher& watcher) {
  watcher.applies(op);
  if (!operands_at_least(2)) {
    g_outcome = OUTCOME_INVALID;
    return 0.0;
  }
  const double b = pop_operand();
  const double a = pop_operand();
  watcher.operands(a, b);
  switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return divide(a, b);
  }
}

// The verdict a failed operation gave, or the operation applied.
Action applied(Outcome outcome) {
  switch (outcome) {
    case OUTCOME_INVALID: return Action::missing_operands;
    case OUTCOME_DIVIDE_BY_ZERO: return Action::divide_by_zero;
    default: return Action::apply;
  }
}

// Pops the top operator, applies it, and pushes the value unless that failed.
template <typename Watcher>
void reduce(Watcher& watcher) {
  const double value = apply_operator(pop_operator(), watcher);
  if (g_outcome == OUTCOME_PENDING) push_operand(value);
  watcher.taken(applied(g_outcome), value);
}

// Each pass compares c with t, the top of the operator stack, and takes the
// first rule that fits:
//   1. the outcome is decided                   stop
//   2. relation 'E', or "#" over "("            unbalanced parentheses
//   3. "#" over the marker "#"                  the line is finished
//   4. relation '>', or c is "("                stack c
//   5. ")" over "("                             drop the matched pair
//   6. otherwise                                reduce, and pass again
// Every pass is one step for the watcher.
template <typename Watcher>
void handle_operator(char c, Watcher& watcher) {
  while (g_outcome == OUTCOME_PENDING) {
    const char t = top_operator();
    const char r = relation(c, t);
    watcher.begins(c, t, r);
    if (r == 'E' || (c == '#' && t == '(')) {
      g_outcome = OUTCOME_UNBALANCED;
      watcher.taken(r == 'E' ? Action::unmatched_close : Action::open_at_end);
    } else if (c == '#' && t == '#') {
      finish_line(watcher);
    } else if (r == '>' || c == '(') {
      push_operator(c);
      watcher.taken(r == '>' ? Action::stack : Action::stack_open);
      return;
    } else if (c == ')' && t == '(') {
      pop_operator();
      watcher.taken(Action::remove_pair);
      return;
    } else {
      reduce(watcher);
    }
  }
}

template <typename Watcher>
void scan_character(char c, Watcher& watcher) {
  if (is_operator_char(c)) {
    handle_operator(c, watcher);
  } else if (is_digit(c)) {
    watcher.begins();
    const double value = read_literal(g_cursor);
    push_operand(value);
    watcher.taken(Action::literal, value);
  }
}

// The syntax check runs first (it leaves g_cursor just past a refused
// character); the marker is pushed whatever it found, and the scan then runs
// only while the outcome is pending. The first "#" ends the scan.
template <typename Watcher>
void evaluate(Watcher&& watcher) {
  g_cursor = g_input;
  check_syntax();
  if (g_outcome == OUTCOME_INVALID) watcher.refused(g_cursor - 1);
  g_cursor = g_input;
  push_operator('#');
  for (; g_outcome == OUTCOME_PENDING && *g_cursor != '\0'; ++g_cursor) {
    scan_character(*g_cursor, watcher);
  }
  if (g_outcome == OUTCOME_PENDING) {
    watcher.begins();
    watcher.taken(Action::no_terminator);
  }
  if (g_outcome == OUTCOME_DONE) g_result = pop_operand();
}

}  // namespace

void evaluate_line() { evaluate(Unwatched{}); }

void evaluate_line(StepObserver& observer) { evaluate(Watched{observer}); }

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
