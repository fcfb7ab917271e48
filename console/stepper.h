// SPDX-License-Identifier: GPL-3.0-or-later
// The --step and --quiz options on a terminal: the stepper's views drawn one
// after another, as the learner's keys move through the steps.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "learn/recording.h"
#include "learn/stepper_view.h"
#include "learn/trace_layout.h"
#include "terminal/terminal.h"

namespace orvane {

// Shows `recording` on `terminal`, which draws views, a step at a time, from
// the first. Keys: Right, Down, Page Down, Space, Enter or n the next step;
// Left, Up, Page Up, Backspace or p the one before; Home and End; a number
// then Enter that step; ? every key. Past the last step, or at q or Esc, the
// end view shows `answer_text` (UTF-8) and the score; there only Left (back
// to the last step), q or Esc (to leave) do anything. With `quiz`, an
// operator step is answered before it is shown, with > < = or !, and no key
// goes past it unanswered. `exercise` ("exercise 2 of 5") follows the
// heading where the line is one of a set. With `values`, each operation
// applied asks too for the value it leaves, typed and given with Enter, and
// no key goes past it without one. Returns the quiz's score.
// The answers a quiz was given, a step each from the first: nullopt where
// none was; the values likewise, where they were asked.
struct QuizAnswers {
  std::vector<std::optional<char>> answers;
  std::vector<std::optional<double>> values;
};

// `given`, where there is one, receives the answers.
QuizScore step_through(Terminal& terminal, const Recording& recording, const TraceStyle& style,
                       bool quiz, const std::string& answer_text = {},
                       const std::string& exercise = {}, bool values = false,
                       QuizAnswers* given = nullptr);

}  // namespace orvane
