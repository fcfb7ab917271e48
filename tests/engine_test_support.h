// SPDX-License-Identifier: GPL-3.0-or-later
// Runs lines through the engine the way the interaction loop does.
#pragma once

#include <cmath>
#include <limits>
#include <string>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"

namespace orvane::test {

struct Verdict {
  Outcome outcome;
  double value;  // g_result when the outcome is OUTCOME_DONE, NaN otherwise
};

// Points g_input at `line`, runs `evaluate` (a call that evaluates it, with
// an observer or without), resets, and returns what the call returned.
template <typename Evaluate>
auto on_line(const std::string& line, Evaluate&& evaluate) {
  g_input = line.c_str();
  auto result = evaluate();
  reset_state();
  return result;
}

// Evaluates `line` from the reset state, then resets.
inline Verdict evaluate(const std::string& line) {
  return on_line(line, [] {
    evaluate_line();
    return Verdict{g_outcome,
                   g_outcome == OUTCOME_DONE ? g_result : std::numeric_limits<double>::quiet_NaN()};
  });
}

}  // namespace orvane::test
