// SPDX-License-Identifier: GPL-3.0-or-later
// The --step and --quiz options: a line's evaluation shown one step at a
// time on the calculator's screen, forward and back: the line with the
// character the step reads marked, the two stacks as columns, the precedence
// table with the cell of the step lit, the action and the line as it now
// stands. The quiz asks at each operator step what it will do first. Past
// the last step (or at q) an end view shows the answer, and the score.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "learn/quiz.h"
#include "learn/recording.h"
#include "learn/trace_layout.h"
#include "text/window_size.h"

namespace orvane {

// A piece of a view's line, shown marked or not.
struct Segment {
  std::string text;
  bool marked = false;
  bool operator==(const Segment&) const = default;
};
using ViewLine = std::vector<Segment>;

// Where a learner stands: the step shown (from 0), whether the quiz asks it
// still, the answer given to it, a step number being typed, a word on the
// last key, whether the keys are shown in full, and whether the end view
// is shown, with the answer's text (UTF-8) and the quiz's score.
struct StepperState {
  std::size_t step = 0;
  bool quiz = false;
  bool asking = false;
  std::optional<char> answer;
  std::string typed_number;
  std::string notice;
  bool all_keys = false;
  bool at_end = false;
  std::string answer_text;
  std::optional<QuizScore> score;
  std::string exercise;  // "exercise 2 of 5" where the line is one of a set; empty otherwise
  // With --quiz-values: the value of an operation asked after its answer,
  // what is typed of it so far, and the value given.
  bool values = false;
  bool asking_value = false;
  std::string typed_value;
  std::optional<double> value;
};

// Returns the view of `state` for a window of `window`: a line of segments
// for each row, at most as many as the window has, none wider than it. The
// rows are given by priority: the step and the line, the stacks, the action
// (or the question), the table, the line as it now stands, the keys; blank
// rows give way first, then what comes last. The rows keep their places from
// step to step and between a question and its answer.
std::vector<ViewLine> stepper_view(const Recording& recording, const StepperState& state,
                                   const WindowSize& window, const TraceStyle& style);

}  // namespace orvane
