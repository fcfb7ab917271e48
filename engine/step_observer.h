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

// What apply_operator did: `left` `op` `right` gave `value`. After a verdict
// (a zero divisor, a missing operand) `value` means nothing, and without two
// operands `left` and `right` are 0.
struct Operation {
  char op = '\0';
  double left = 0.0;
  double right = 0.0;
  double value = 0.0;
};

// One step of the evaluator: a literal read, or one pass of an operator
// character over the top of the operator stack, or the end of the line.
struct Step {
  enum class Action : std::uint8_t {
    literal,           // `value` was read and pushed
    stack,             // `incoming` was pushed, as the entry says (">")
    stack_open,        // "(" was pushed: an opening parenthesis is always stacked
    remove_pair,       // ")" met "(" ("="): both are gone
    apply,             // `operation` was applied and its value pushed
    result,            // "#" met the marker ("=") with one value: `value` is the result
    divide_by_zero,    // verdict: `operation` divides by zero
    missing_operands,  // verdict: `operation.op` has fewer than two operands
    open_at_end,       // verdict: "#" met an open "(" (the rule decides, not the entry)
    unmatched_close,   // verdict: "#" met a ")" that no "(" opened ("E")
    values_at_end,     // verdict: "#" met the marker with `count` values, not one
    no_terminator,     // verdict: the line ended before a "#"
  };
  Action action = Action::literal;
  char incoming = '\0';   // the operator character read; NUL for a literal and the line's end
  char top = '\0';        // the top of the operator stack it met
  char entry = '\0';      // precedence_table's entry for incoming over top; NUL without one
  Operation operation{};  // with apply, divide_by_zero and missing_operands
  double value = 0.0;     // with literal and result
  std::size_t count = 0;  // with values_at_end: the values on the operand stack
};

// Watches an evaluation that evaluate_line(StepObserver&) runs: told of the
// syntax check's refusal, or of the scan's start and then of every step, one
// record a step, in order.
class StepObserver {
 public:
  StepObserver() = default;
  StepObserver(const StepObserver&) = delete;
  StepObserver& operator=(const StepObserver&) = delete;
  virtual ~StepObserver() = default;

  // Tells that the syntax check refused the line at `at`, the later character
  // of a forbidden pair, for `why`. Nothing follows.
  virtual void refused(const char* at, Neighbourhood why) = 0;
  // Tells that the scan begins: the marker is stacked, no step is taken.
  virtual void scan_begins() = 0;
  // Tells of a step taken: the state's views show the stacks after it, and
  // the scan position where it read.
  virtual void step(const Step& step) = 0;
};

}  // namespace orvane
