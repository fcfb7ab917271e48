// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/recording.h"

#include <algorithm>
#include <cstddef>

#include "engine/precedence_evaluator.h"

namespace orvane {

namespace {

// Puts the stacks as the state's views show them now in `stacks`, in the
// room it has; their places are the caller's.
void take_current(Stacks& stacks) {
  operators_view().assign_to(stacks.operators);
  operands_view().assign_to(stacks.operands);
}

// Makes `after` the places beside a stack of `size` that had `before` beside
// it before the step: what the step pushed came from `at`; an operation's
// value from where its left operand came from.
void follow(const std::vector<std::size_t>& before, std::vector<std::size_t>& after,
            std::size_t size, std::size_t at, bool operation) {
  std::size_t kept = before.size();
  std::size_t made_from = at;
  if (operation && kept >= 2) {
    made_from = before[kept - 2];
    kept -= 2;
  }
  kept = std::min(kept, size);
  after.resize(size);
  std::copy_n(before.begin(), kept, after.begin());
  std::fill(after.begin() + static_cast<std::ptrdiff_t>(kept), after.end(), made_from);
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
  recording.initial.operators.clear();  // a refused line has no scan
  recording.initial.operands.clear();
  recording.initial.operators_from.clear();
  recording.initial.operands_from.clear();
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
  Stacks& initial = recording_->initial;
  take_current(initial);
  if (places_ == Places::left_out) {
    initial.operators_from.clear();
    initial.operands_from.clear();
    return;
  }
  initial.operators_from.assign(initial.operators.size(), Stacks::no_place);
  initial.operands_from.assign(initial.operands.size(), Stacks::no_place);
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
  RecordedStep& recorded = steps[steps_];
  const Stacks& before = recording_->before(steps_);
  ++steps_;
  recorded.step = step;
  recorded.at = static_cast<std::size_t>(scan_position() - evaluated_line());
  Stacks& after = recorded.after;
  take_current(after);
  if (places_ == Places::left_out) {
    after.operators_from.clear();
    after.operands_from.clear();
    return;
  }
  follow(before.operators_from, after.operators_from, after.operators.size(), recorded.at, false);
  follow(before.operands_from, after.operands_from, after.operands.size(), recorded.at,
         step.action == Step::Action::apply);
}

}  // namespace orvane
