// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/recording.h"

#include "engine/precedence_evaluator.h"

namespace orvane {

namespace {

// Puts the stacks as the state's views show them now in `stacks`, in the
// room it has; their places are the caller's.
void take_current(Stacks& stacks) {
  stacks.operators.clear();
  stacks.operands.clear();
  operators_view().for_each([&stacks](char op) { stacks.operators += op; });
  operands_view().for_each([&stacks](double value) { stacks.operands.push_back(value); });
}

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

Stacks current_stacks() {
  Stacks stacks;
  take_current(stacks);
  return stacks;
}

Recording Recorder::evaluate() {
  Recording recording;
  evaluate(recording);
  return recording;
}

void Recorder::evaluate(Recording& recording) {
  recording_ = &recording;
  steps_ = 0;
  recording.line = evaluated_line();
  recording.refused_at.reset();
  recording.refused_why = Neighbourhood::none;
  recording.result = 0.0;
  evaluate_line(*this);
  recording.outcome = g_outcome;
  if (g_outcome == OUTCOME_DONE) recording.result = g_result;
  // The steps past this line's are kept, for the room they hold.
  std::vector<RecordedStep>& steps = recording.steps;
  while (steps.size() > steps_) {
    spare_.push_back(std::move(steps.back()));
    steps.pop_back();
  }
  recording_ = nullptr;
}

void Recorder::refused(const char* at, Neighbourhood why) {
  recording_->refused_at = static_cast<std::size_t>(at - evaluated_line());
  recording_->refused_why = why;
}

void Recorder::scan_begins() {
  take_current(stacks_);
  stacks_.operators_from.assign(stacks_.operators.size(), Stacks::no_place);
  stacks_.operands_from.assign(stacks_.operands.size(), Stacks::no_place);
}

void Recorder::step(const Step& step) {
  std::vector<RecordedStep>& steps = recording_->steps;
  if (steps_ == steps.size()) {
    if (spare_.empty()) {
      steps.emplace_back();
    } else {
      steps.push_back(std::move(spare_.back()));
      spare_.pop_back();
    }
  }
  // The stacks before a step are the step before's after it, or the scan's
  // first.
  RecordedStep& recorded = steps[steps_];
  const Stacks& before = steps_ == 0 ? stacks_ : steps[steps_ - 1].after;
  ++steps_;
  recorded.step = step;
  recorded.at = static_cast<std::size_t>(scan_position() - evaluated_line());
  recorded.before = before;
  Stacks& after = recorded.after;
  take_current(after);
  after.operators_from = before.operators_from;
  follow(after.operators_from, after.operators.size(), recorded.at, false);
  after.operands_from = before.operands_from;
  follow(after.operands_from, after.operands.size(), recorded.at,
         step.action == Step::Action::apply);
}

}  // namespace orvane
