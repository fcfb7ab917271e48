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

#include "learn/recording.h"
#include "learn/trace_layout.h"
#include "text/window_size.h"

namespace orvane {

// Returns the key the quiz takes as the right prediction of `step`: what the
// table says ('>' stack, '<' reduce, '=' remove a pair or end), or where a
// rule of the evaluator decides against the entry, the rule's; '!' only
// where the table or a rule itself gives the verdict. A reduction that then
// finds a zero divisor or an operand missing was a '<'. nullopt for a step
// the quiz does not ask (a literal, the line's end).
std::optional<char> right_answer(const Step& step);

// Returns why `step` does what it does, in one sentence from the table's row
// and column: "row ), column -: < — reduce first: 7-2"; for a rule, the rule.
// Empty for a step without an entry.
std::string reason_of(const Step& step);

// What a quiz came to: the steps asked, those answered, those answered
// right, and the numbers (from 1) of those answered wrong and of those not
// answered.
struct QuizScore {
  std::size_t asked = 0;
  std::size_t answered = 0;
  std::size_t right = 0;
  std::vector<std::size_t> missed;
  std::vector<std::size_t> unanswered;
};

// Returns the line that tells a quiz's score: "steps right: 5 of 7", with
// the missed steps and those not answered named.
std::string score_line(const QuizScore& score);

// A piece of a view's line, shown marked or not.
struct Segment {
  std::string text;
  bool marked = false;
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
