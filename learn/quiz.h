// SPDX-License-Identifier: GPL-3.0-or-later
// The --quiz option's rules: which steps it asks, its question, the verdict
// on an answer and why, and the score. The right answers are the action
// table's (action_meaning.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/step_observer.h"
#include "learn/recording.h"

namespace orvane {

// Returns true when the quiz asks `step` before it is shown: an operator
// step, whose outcome the precedence table or a rule decides.
bool asked_in_quiz(const Step& step);

// Returns the question of an asked step: "* over #: what does this step do?"
std::string question_of(const Step& step);

// Returns why `step` does what it does, in one sentence from the table's row
// and column: "row ), column -: < — reduce first: 7-2"; for a rule, the rule.
// Empty for a step without an entry.
std::string reason_of(const Step& step);

// Returns the verdict on `given`, the answer to `step`: "Correct." or the
// right answer, and why.
std::string verdict_on(const Step& step, char given);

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

// Returns the score of `answers` (one a step, from the first; nullopt where
// not answered) to the steps of `recording` the quiz asks.
QuizScore quiz_score(const Recording& recording, const std::vector<std::optional<char>>& answers);

// Returns the line that tells a quiz's score: "steps right: 5 of 7", with
// the missed steps and those not answered named.
std::string score_line(const QuizScore& score);

}  // namespace orvane
