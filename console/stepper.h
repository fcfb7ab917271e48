// SPDX-License-Identifier: GPL-3.0-or-later
// The --step and --quiz options: a line's evaluation shown one step at a
// time on the calculator's screen, forward and back: the line with the
// character the step reads marked, the two stacks as columns, the precedence
// table with the cell of the step lit, the action and the line as it now
// stands. The quiz asks at each operator step what it will do first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/step_record.h"
#include "console/terminal.h"
#include "console/trace_layout.h"

namespace orvane {

// Returns the key the quiz takes as the right prediction of `step`: '>' it
// stacks the incoming character, '<' it reduces the top, '=' it removes a
// pair or ends the line, '!' it gives a verdict; nullopt for a step the quiz
// does not ask (a literal, the line's end). Where a rule of the evaluator
// decides against the entry, the rule's action is the right one.
std::optional<char> right_answer(const Step& step);

// Returns why a rule of the evaluator, not the entry, decides `step`; empty
// where the entry decides.
std::string rule_note(const Step& step);

// What a quiz came to: the steps asked, those answered right, and the
// numbers (from 1) of the others.
struct QuizScore {
  std::size_t asked = 0;
  std::size_t right = 0;
  std::vector<std::size_t> missed;
};

// Returns the line that tells a quiz's score: "steps right: 5 of 7", with
// the missed steps named.
std::string score_line(const QuizScore& score);

// A piece of a view's line, shown marked or not.
struct Segment {
  std::string text;
  bool marked = false;
};
using ViewLine = std::vector<Segment>;

// Where a learner stands: the step shown (from 0), whether the quiz asks it
// still, the answer given to it, and a step number being typed.
struct StepperState {
  std::size_t step = 0;
  bool quiz = false;
  bool asking = false;
  std::optional<char> answer;
  std::string typed_number;
};

// Returns the view of `state` for a window of `window`, a line of segments
// for each row, none wider than the window. Where the window is too small for
// the table, the table is left out; stacks taller than their room show their
// top and how many values lie below; a line wider than the window shows the
// part around the character the step reads.
std::vector<ViewLine> stepper_view(const Recording& recording, const StepperState& state,
                                   const WindowSize& window, const TraceStyle& style);

// Shows `recording` on `terminal`, which draws views, a step at a time, from
// the first, until q or Esc, or a step past the last. Keys: Right, Space,
// Enter or n the next step; Left, Backspace or p the one before; Home and
// End; a number then Enter that step. With `quiz`, an operator step is
// answered before it is shown, with > < = or !, and no key goes past it
// unanswered. Returns the quiz's score.
QuizScore step_through(Terminal& terminal, const Recording& recording, const TraceStyle& style,
                       bool quiz);

}  // namespace orvane
