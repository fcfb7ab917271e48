// SPDX-License-Identifier: GPL-3.0-or-later
// What the evaluator tells an observer of its work, step by step, so that the
// console can show the method: the engine itself never prints or formats.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane {

// The neighbourhoods the syntax check refuses; the later character of the
// pair is the one the check stood on.
enum class Neighbourhood : std::uint8_t {
  none,
  digit_before_open,        // 2(3)
  empty_pair,               // ()
  close_before_digit,       // (1)2
  operator_after_operator,  // 1+/2
  operator_after_open,      // (-1)
  operator_before_close,    // (1+)
};

// One step of the evaluator: a literal read, or one pass of an operator
// character over the top of the operator stack, or the end of the line.
struct Step {
  enum class Action : std::uint8_t {
    literal,           // `value` was read and pushed
    stack,             // `incoming` was pushed, as the entry says (">")
    stack_open,        // "(" was pushed: an opening parenthesis is always stacked
    remove_pair,       // ")" met "(" ("="): both are gone
    apply,             // `left` `op` `right` gave `value`, which was pushed
    result,            // "#" met the marker ("=") with one value: `value` is the result
    divide_by_zero,    // verdict: `left` / `right`, and `right` is zero
    missing_operands,  // verdict: `op` has fewer than two operands
    open_at_end,       // verdict: "#" met an open "(" (the rule decides, not the entry)
    unmatched_close,   // verdict: "#" met a ")" that no "(" opened ("E")
    values_at_end,     // verdict: "#" met the marker with `count` values, not one
    no_terminator,     // verdict: the line ended before a "#"
  };
  Action action;
  char incoming = '\0';  // the operator character read; NUL for a literal and the line's end
  char top = '\0';       // the top of the operator stack it met
  char entry = '\0';     // precedence_table's entry for incoming over top; NUL without one
  char op = '\0';        // the operator applied
  double left = 0.0;
  double right = 0.0;
  double value = 0.0;
  std::size_t count = 0;  // with values_at_end: the values on the operand stack
};

// Receives every step of an evaluation that evaluate_line(StepObserver&) runs.
class StepObserver {
 public:
  StepObserver() = default;
  StepObserver(const StepObserver&) = delete;
  StepObserver& operator=(const StepObserver&) = delete;
  virtual ~StepObserver() = default;

  // Tells that the syntax check refused the line at `at`, the later character
  // of a forbidden pair, for `why`. No step follows.
  virtual void refused(const char* at, Neighbourhood why) = 0;
  // Tells that a step begins: g_cursor and both stacks are as before it.
  virtual void step_begins() = 0;
  // Tells what the step that began did.
  virtual void step_taken(const Step& step) = 0;
};

}  // namespace orvane
