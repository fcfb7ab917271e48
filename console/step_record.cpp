// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/step_record.h"

#include "engine/precedence_evaluator.h"

namespace orvane {

// Records one evaluation as it runs: the stacks are copied when the scan begins and again at each
// step, and one step's stacks after become the next one's before. Positions are kept as offsets
// from the start of the evaluated line.
Stacks current_stacks() {
  Stacks stacks;
  operators_view().for_each([&stacks](char op) { stacks.operators += op; });
  operands_view().for_each([&stacks](double value) { stacks.operands.push_back(value); });
  return stacks;
}

Recording Recorder::evaluate() {
  recording_ = Recording{};
  recording_.line = evaluated_line();
  evaluate_line(*this);
  recording_.outcome = g_outcome;
  if (g_outcome == OUTCOME_DONE) recording_.result = g_result;
  // A member is not moved by a plain return; the next call resets it first.
  return std::move(recording_);
}

void Recorder::refused(const char* at, Neighbourhood why) {
  recording_.refused_at = static_cast<std::size_t>(at - evaluated_line());
  recording_.refused_why = why;
}

void Recorder::scan_begins() { stacks_ = current_stacks(); }

void Recorder::step(const Step& step) {
  Stacks after = current_stacks();
  recording_.steps.push_back(RecordedStep{
      step, static_cast<std::size_t>(scan_position() - evaluated_line()), stacks_, after});
  stacks_ = std::move(after);
}

}  // namespace orvane
