// SPDX-License-Identifier: GPL-3.0-or-later
// A line's evaluation kept whole, step by step: the stacks before and after
// every step, where it read and what it did. The stepper, the quiz and the
// rewrite of the line are drawn from it; the engine only tells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/eval_state.h"
#include "engine/step_observer.h"

namespace orvane {

// The two stacks at one moment, bottom to top; the operators from the marker.
// Beside each item, where in the line it came from: an operator's own byte, a
// literal's first digit, and for a value an operation made, where its left
// operand came from; the marker has none (no_place). A recorder that leaves
// the places out leaves them empty.
struct Stacks {
  static constexpr std::size_t no_place = static_cast<std::size_t>(-1);
  std::string operators;
  std::vector<double> operands;
  std::vector<std::size_t> operators_from;
  std::vector<std::size_t> operands_from;
  bool operator==(const Stacks&) const = default;
};

// One step and the state it leaves; the state it finds is the step before's.
struct RecordedStep {
  Step step;
  std::size_t at;  // where the step read: an operator, a literal's first digit, the line's end
  Stacks after;
};

// A line's whole evaluation.
struct Recording {
  std::string line;  // the bytes evaluated, up to the NUL
  Stacks initial;    // as the scan's first step finds them
  std::vector<RecordedStep> steps;
  // Where the syntax check refused the line (the later character of the
  // pair) and why; no step follows a refusal.
  std::optional<std::size_t> refused_at;
  Neighbourhood refused_why = Neighbourhood::none;
  Outcome outcome = OUTCOME_PENDING;
  double result = 0.0;  // with OUTCOME_DONE

  // Returns the stacks as step `step` finds them: the step before's after.
  const Stacks& before(std::size_t step) const {
    return step == 0 ? initial : steps[step - 1].after;
  }
};

// What a recording keeps beside the stacks' items: where each came from
// (the rewrite of the line shows them), or nothing.
enum class Places : std::uint8_t { kept, left_out };

class Recorder final : public StepObserver {
 public:
  explicit Recorder(Places places = Places::kept) : places_(places) {}

  // Evaluates the line at g_input as evaluate_line() does and returns its
  // recording; the state is left for reset_state(), as after evaluate_line().
  Recording evaluate();
  // The same into `recording`, whose room (and this recorder's) is used
  // again: a recorder kept for many lines allocates only as they grow.
  void evaluate(Recording& recording);

  void refused(const char* at, Neighbourhood why) override;
  void scan_begins() override;
  void step(const Step& step) override;

 private:
  Places places_;
  Recording* recording_ = nullptr;   // the one being made
  std::size_t steps_ = 0;            // its steps so far
  std::vector<RecordedStep> spare_;  // steps of longer lines, kept for their room
};

// Returns the stacks as the state's views show them now, with no places.
Stacks current_stacks();

}  // namespace orvane
