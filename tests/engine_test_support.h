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

// Evaluates `line` from the reset state, then resets.
inline Verdict evaluate(const std::string& line) {
  g_input = line.c_str();
  evaluate_line();
  const Verdict verdict{
      g_outcome, g_outcome == OUTCOME_DONE ? g_result : std::numeric_limits<double>::quiet_NaN()};
  reset_state();
  return verdict;
}

}  // namespace orvane::test
