// SPDX-License-Identifier: GPL-3.0-or-later
// The --quiz option's rules: which steps it asks, its question, the verdict
// on an answer and why, and the score. The right answers are the action
// table's (action_meaning.h).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

// With --quiz-values: returns true when the quiz also asks for the value
// `step` leaves on the operand stack: an operation applied.
bool value_asked(const Step& step);

// Returns the question for the value, asked after the step's own answer.
std::string value_question();

// Returns `typed` as a number, blanks around it aside; nullopt where it is none.
std::optional<double> typed_value(std::string_view typed);

// Returns true where `typed` agrees with `value`: the same double, or one
// that rounds to the same four decimals.
bool value_agrees(double typed, double value);

// Returns the verdict on `typed`, the value given for `step`: "Correct:
// 7-2 leaves 5." or which operands the operation took, in which order, and
// what it leaves.
std::string value_verdict(const Step& step, double typed);

// What a quiz came to: the steps asked, those answered, those answered
// right, and the numbers (from 1) of those answered wrong and of those not
// answered; with values asked, the same for them.
struct QuizScore {
  std::size_t asked = 0;
  std::size_t answered = 0;
  std::size_t right = 0;
  std::vector<std::size_t> missed;
  std::vector<std::size_t> unanswered;
  std::size_t values_asked = 0;
  std::size_t values_right = 0;
  std::vector<std::size_t> values_missed;  // answered wrong, or not answered
};

// Returns the score of `answers` (one a step, from the first; nullopt where
// not answered) to the steps of `recording` the quiz asks; with `values`
// (the same, for the values given), of those too.
QuizScore quiz_score(const Recording& recording, const std::vector<std::optional<char>>& answers,
                     const std::vector<std::optional<double>>* values = nullptr);

// Returns the line that tells a quiz's score: "steps right: 5 of 7", with
// the missed steps and those not answered named; with values asked, "; values
// right: 2 of 3 (missed: step 7)" after it.
std::string score_line(const QuizScore& score);

}  // namespace orvane
