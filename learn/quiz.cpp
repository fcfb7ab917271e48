// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/quiz.h"

#include "learn/action_meaning.h"
#include "text/messages.h"

namespace orvane {
namespace {

// "!" in words a learner knows.
std::string answer_named(char answer) {
  return answer == '!' ? message("! (an error is found)") : std::string(1, answer);
}

}  // namespace

std::string reason_of(const Step& step) {
  if (step.entry == '\0') return {};
  return fill(message("row %1$s, column %2$s: %3$s — %4$s"),
              {shown_char(step.incoming), shown_char(step.top), std::string(1, step.entry),
               rule_words(step)});
}

std::string question_of(const Step& step) {
  return fill(message("%1$s over %2$s: what does this step do?"),
              {shown_char(step.incoming), shown_char(step.top)});
}

// The answer given to a quiz's step, right or wrong, and why.
std::string verdict_on(const Step& step, char given) {
  const char right = right_answer(step).value_or('?');
  if (given == right) return fill(message("Correct. %1$s"), {reason_of(step)});
  return fill(message("Not %1$s: the answer is %2$s. %3$s"),
              {answer_named(given), answer_named(right), reason_of(step)});
}

bool asked_in_quiz(const Step& step) { return right_answer(step).has_value(); }

QuizScore quiz_score(const Recording& recording, const std::vector<std::optional<char>>& answers) {
  QuizScore score;
  for (std::size_t step = 0; step < recording.steps.size(); ++step) {
    if (!asked_in_quiz(recording.steps[step].step)) continue;
    ++score.asked;
    if (step >= answers.size() || !answers[step]) {
      score.unanswered.push_back(step + 1);
      continue;
    }
    ++score.answered;
    if (answers[step] == right_answer(recording.steps[step].step)) {
      ++score.right;
    } else {
      score.missed.push_back(step + 1);
    }
  }
  return score;
}

namespace {

std::string listed(const std::vector<std::size_t>& steps) {
  std::string list;
  for (const std::size_t step : steps) {
    if (!list.empty()) list += message(", ");
    list += std::to_string(step);
  }
  return list;
}

}  // namespace

std::string score_line(const QuizScore& score) {
  std::string line = fill(message("steps right: %1$s of %2$s"),
                          {std::to_string(score.right), std::to_string(score.asked)});
  if (score.answered < score.asked) {
    line += fill(message(", %1$s answered"), {std::to_string(score.answered)});
  }
  if (!score.missed.empty() && !score.unanswered.empty()) {
    return line + fill(message(" (missed: step %1$s; not answered: step %2$s)"),
                       {listed(score.missed), listed(score.unanswered)});
  }
  if (!score.missed.empty()) {
    return line + fill(message(" (missed: step %1$s)"), {listed(score.missed)});
  }
  if (!score.unanswered.empty()) {
    return line + fill(message(" (not answered: step %1$s)"), {listed(score.unanswered)});
  }
  return line;
}

}  // namespace orvane
