// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/quiz.h"

#include <charconv>
#include <cmath>

#include "engine/double_text.h"
#include "learn/action_meaning.h"
#include "text/format_result.h"
#include "text/messages.h"
#include "text/shown.h"

namespace orvane {
namespace {

// "!" in words a learner knows.
std::string answer_named(char answer) {
  return answer == '!' ? message("! (the table or a rule itself gives an error)")
                       : std::string(1, answer);
}

}  // namespace

// Why a step does what it does: the cell it reads and what it says; where a
// rule decides whatever the cell says, the rule alone, as no cell is read.
std::string reason_of(const Step& step) {
  // '\0' marks a step that has no table entry, so there is no cell to explain.
  if (step.entry == '\0') return {};
  if (rule_decides(step)) return rule_words(step);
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
  // '?' stands in where right_answer has nothing to give, so the comparison below needs no empty
  // case.
  const char right = right_answer(step).value_or('?');
  if (given == right) return fill(message("Correct. %1$s"), {reason_of(step)});
  return fill(message("Not %1$s: the answer is %2$s. %3$s"),
              {answer_named(given), answer_named(right), reason_of(step)});
}

// quiz_score uses this same test, so the steps counted as asked are those that have a right
// answer.
bool asked_in_quiz(const Step& step) { return right_answer(step).has_value(); }

bool value_asked(const Step& step) { return step.action == Step::Action::apply; }

std::string value_question() {
  return message("What value does this step leave on the operand stack?");
}

std::optional<double> typed_value(std::string_view typed) {
  while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) typed.remove_prefix(1);
  while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.remove_suffix(1);
  // One leading plus is dropped here, after the blanks: "+5" is read as "5", while "+" alone
  // leaves an empty text and is turned down below.
  if (typed.starts_with('+')) typed.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = read_double(typed.data(), typed.data() + typed.size(), value);
  // The number must use up the whole text: in "5x" reading stops before the x, so `end` falls
  // short and the text is no answer.
  if (typed.empty() || error != std::errc() || end != typed.data() + typed.size() ||
      !std::isfinite(value)) {
    return std::nullopt;  // a value a line makes is finite: inf and nan are no answer
  }
  return value;
}

bool value_agrees(double typed, double value) {
  // Comparing the texts as shown lets a rounded answer count: 0.3333 agrees with 1/3, as both come
  // out with the same four decimals.
  return typed == value || format_result(typed) == format_result(value);
}

std::string value_verdict(const Step& step, double typed) {
  const Operation& applied = step.operation;
  const std::string made = shown_operation(applied);
  const std::string value = shown_value(applied.value);
  if (value_agrees(typed, applied.value)) {
    return fill(message("Correct: %1$s leaves %2$s."), {made, value});
  }
  // Both operands are named in the order taken, since order matters for - and /: typing 9 for 7-2
  // gives "Not 9: the operation took 7 and then 2, so 7-2 leaves 5."
  return fill(
      message("Not %1$s: the operation took %2$s and then %3$s, so %4$s leaves %5$s."),
      {shown_value(typed), shown_value(applied.left), shown_value(applied.right), made, value});
}

QuizScore quiz_score(const Recording& recording, const std::vector<std::optional<char>>& answers,
                     const std::vector<std::optional<double>>* values) {
  QuizScore score;
  for (std::size_t step = 0; step < recording.steps.size(); ++step) {
    const Step& asked = recording.steps[step].step;
    // The value is scored before the `continue` below, so it counts whether or not the step's own
    // answer is asked or given. With `values` null the value counts stay 0, and score_line then
    // leaves that part out.
    if (values != nullptr && value_asked(asked)) {
      ++score.values_asked;
      // `values` may be shorter than the steps; the size test must come first. A value not given
      // lands in values_missed with the wrong ones, unlike the steps, which keep two lists.
      const bool given = step < values->size() && (*values)[step].has_value();
      if (given && value_agrees(*(*values)[step], asked.operation.value)) {
        ++score.values_right;
      } else {
        score.values_missed.push_back(step + 1);
      }
    }
    if (!asked_in_quiz(recording.steps[step].step)) continue;
    ++score.asked;
    // Steps past the end of `answers` count as unanswered, as does an empty entry. So asked equals
    // answered plus the size of `unanswered`, and answered equals right plus the size of `missed`.
    if (step >= answers.size() || !answers[step]) {
      score.unanswered.push_back(step + 1);
      continue;
    }
    ++score.answered;
    // Both optionals hold a value by now, so this compares the characters themselves.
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
    // The separator goes only between numbers, so an empty list gives an empty text.
    if (!list.empty()) list += message(", ");
    list += std::to_string(step);
  }
  return list;
}

}  // namespace

namespace {

// The values' part of the score line; empty where none was asked.
std::string values_said(const QuizScore& score) {
  if (score.values_asked == 0) return {};
  std::string said = fill(message("; values right: %1$s of %2$s"),
                          {std::to_string(score.values_right), std::to_string(score.values_asked)});
  if (score.values_missed.empty()) return said;
  return said + fill(message(" (missed: step %1$s)"), {listed(score.values_missed)});
}

// The steps' part of the score line.
std::string steps_said(const QuizScore& score);

}  // namespace

// With 7 steps asked, 6 answered, 5 right and 2 of 3 values right, the untranslated line could
// read "steps right: 5 of 7, 6 answered (missed: step 3; not answered: step 6); values right: 2 of
// 3 (missed: step 7)".
std::string score_line(const QuizScore& score) { return steps_said(score) + values_said(score); }

namespace {

std::string steps_said(const QuizScore& score) {
  std::string line = fill(message("steps right: %1$s of %2$s"),
                          {std::to_string(score.right), std::to_string(score.asked)});
  // The number answered is told only when some step was left out; otherwise it would repeat the
  // number asked.
  if (score.answered < score.asked) {
    line += fill(message(", %1$s answered"), {std::to_string(score.answered)});
  }
  // With both lists filled they share one pair of parentheses, so this case must be tested before
  // the two that look at a single list.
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

}  // namespace

}  // namespace orvane
