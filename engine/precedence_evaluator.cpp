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
// `Watched`, which tells a StepObserver (evaluate_line(StepObserver&)). Each
// step is told in one call, with its record, once it is taken.
struct Unwatched {
  void refused(const char*) {}
  void scan_begins() {}
  void taken(const Step&, const char*) {}
};

class Watched {
 public:
  explicit Watched(StepObserver& observer) : observer_(observer) {}

  void refused(const char* at) { observer_.refused(at, neighbourhood_between(at[-1], *at)); }
  void scan_begins() { observer_.scan_begins(); }
  // Tells of `step`, which read at `at`: the scan position shows it while the
  // observer looks, and the scan goes on from where it was.
  void taken(const Step& step, const char* at) {
    const char* const scan = g_cursor;
    g_cursor = at;
    observer_.step(step);
    g_cursor = scan;
  }

 private:
  StepObserver& observer_;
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

// The terminator has reached the marker: the line is done when exactly one
// value is left, and not a valid expression otherwise (3.14#, 1 2#, abc#).
Step finish_line(Step step) {
  const bool one_value = operands_at_least(1) && !operands_at_least(2);
  g_outcome = one_value ? OUTCOME_DONE : OUTCOME_INVALID;
  if (one_value) {
    step.action = Action::result;
    step.value = g_operand_top->value;
  } else {
    step.action = Action::values_at_end;
    step.count = operands_view().size();
  }
  return step;
}

// Refuses a zero divisor; -0.0 counts as zero.
double divide(double a, double b) {
  if (b == 0.0) {
    g_outcome = OUTCOME_DIVIDE_BY_ZERO;
    return 0.0;
  }
  return a / b;
}

// Pops the right and then the left operand and returns what their combination
// by `op` (+ - * /) gave. Sets OUTCOME_INVALID when fewer than two operands are
// stacked and OUTCOME_DIVIDE_BY_ZERO for a zero divisor; the value then means
// nothing.
Operation apply_operator(char op) {
  if (!operands_at_least(2)) {
    g_outcome = OUTCOME_INVALID;
    return {.op = op};
  }
  const double b = pop_operand();
  const double a = pop_operand();
  switch (op) {
    case '+': return {op, a, b, a + b};
    case '-': return {op, a, b, a - b};
    case '*': return {op, a, b, a * b};
    default: return {op, a, b, divide(a, b)};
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

// Pops the top operator, applies it, and pushes the value unless that failed;
// returns what it did.
Operation reduce() {
  const Operation done = apply_operator(pop_operator());
  if (g_outcome == OUTCOME_PENDING) push_operand(done.value);
  return done;
}

// Returns the step of `incoming` over `top`, with their `entry`, that did
// `action`.
Step passed(char incoming, char top, char entry, Action action) {
  return Step{.action = action, .incoming = incoming, .top = top, .entry = entry};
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
    if (r == 'E' || (c == '#' && t == '(')) {
      g_outcome = OUTCOME_UNBALANCED;
      watcher.taken(passed(c, t, r, r == 'E' ? Action::unmatched_close : Action::open_at_end),
                    g_cursor);
    } else if (c == '#' && t == '#') {
      watcher.taken(finish_line(passed(c, t, r, Action::result)), g_cursor);
    } else if (r == '>' || c == '(') {
      push_operator(c);
      watcher.taken(passed(c, t, r, r == '>' ? Action::stack : Action::stack_open), g_cursor);
      return;
    } else if (c == ')' && t == '(') {
      pop_operator();
      watcher.taken(passed(c, t, r, Action::remove_pair), g_cursor);
      return;
    } else {
      Step step = passed(c, t, r, Action::apply);
      step.operation = reduce();
      step.action = applied(g_outcome);
      watcher.taken(step, g_cursor);
    }
  }
}

template <typename Watcher>
void scan_character(char c, Watcher& watcher) {
  if (is_operator_char(c)) {
    handle_operator(c, watcher);
  } else if (is_digit(c)) {
    const char* const first = g_cursor;
    Step step;
    step.value = read_literal(first);
    push_operand(step.value);
    watcher.taken(step, first);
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
  if (g_outcome == OUTCOME_PENDING) watcher.scan_begins();
  for (; g_outcome == OUTCOME_PENDING && *g_cursor != '\0'; ++g_cursor) {
    scan_character(*g_cursor, watcher);
  }
  if (g_outcome == OUTCOME_PENDING) watcher.taken(Step{.action = Action::no_terminator}, g_cursor);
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
