// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/recording.h"

#include "engine/precedence_evaluator.h"

namespace orvane {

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
  return std::move(recording_);
}

void Recorder::refused(const char* at, Neighbourhood why) {
  recording_.refused_at = static_cast<std::size_t>(at - evaluated_line());
  recording_.refused_why = why;
}

void Recorder::scan_begins() {
  stacks_ = current_stacks();
  stacks_.operators_from.assign(stacks_.operators.size(), Stacks::no_place);
  stacks_.operands_from.assign(stacks_.operands.size(), Stacks::no_place);
}

namespace {

// Keeps `from` as long as the stack it stands beside: what a step pushed came
// from `at`; an operation's value from where its left operand came from.
void follow(std::vector<std::size_t>& from, std::size_t size, std::size_t at, bool operation) {
  std::size_t made_from = at;
  if (operation && from.size() >= 2) {
    made_from = from[from.size() - 2];
    from.resize(from.size() - 2);
  }
  if (from.size() > size) from.resize(size);
  while (from.size() < size) from.push_back(made_from);
}

}  // namespace

void Recorder::step(const Step& step) {
  Stacks after = current_stacks();
  const auto at = static_cast<std::size_t>(scan_position() - evaluated_line());
  after.operators_from = stacks_.operators_from;
  follow(after.operators_from, after.operators.size(), at, false);
  after.operands_from = stacks_.operands_from;
  follow(after.operands_from, after.operands.size(), at, step.action == Step::Action::apply);
  recording_.steps.push_back(RecordedStep{step, at, stacks_, after});
  stacks_ = std::move(after);
}

}  // namespace orvane
