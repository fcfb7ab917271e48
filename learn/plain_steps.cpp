// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/plain_steps.h"

#include <algorithm>
#include <array>

#include "learn/action_meaning.h"
#include "learn/trace.h"
#include "text/messages.h"
#include "text/shown.h"

namespace orvane {
namespace {

// The words a typed answer may be, each with the key it stands for.
struct AnswerWord {
  // Compared with the typed text after A to Z are lowered, so Latin letters must be in lower case
  // here.
  std::string_view word;
  char answer;
};
// The size must match the number of rows. A larger one would add rows with an empty word, and
// plain_answer would then take an empty input for an answer.
constexpr std::array<AnswerWord, 14> answer_words{{
    {">", '>'},
    {"<", '<'},
    {"=", '='},
    {"!", '!'},
    {"stack", '>'},
    {"reduce", '<'},
    {"pair", '='},
    {"end", '='},
    {"error", '!'},
    {"入栈", '>'},
    {"归约", '<'},
    {"配对", '='},
    {"结束", '='},
    {"错误", '!'},
}};

// "Step 3 of 10. Reads ( at column 3." for step `index`.
std::string where_it_reads(const Recording& recording, std::size_t index) {
  // `index` counts from 0 and must be below the number of steps; the sentence counts from 1.
  const RecordedStep& recorded = recording.steps[index];
  std::string text = fill(message("Step %1$s of %2$s."),
                          {std::to_string(index + 1), std::to_string(recording.steps.size())});
  // Columns count the bytes of the line from 1.
  const std::string column = std::to_string(recorded.at + 1);
  // At the end there is no byte to show, so this case must return before the substr below.
  if (recorded.at >= recording.line.size()) {
    return text + " " + fill(message("Reaches the line's end at column %1$s."), {column});
  }
  const std::size_t end = read_end(recording.line, recorded.at, recorded.step);
  const std::string read =
      shown_bytes(std::string_view(recording.line).substr(recorded.at, end - recorded.at));
  return text + " " + fill(message("Reads %1$s at column %2$s."), {read, column});
}

// The operators as a screen reader says them, a blank between each.
std::string spaced(const std::string& operators) {
  // For example, "+(*" becomes "+ ( *".
  std::string text;
  for (const char op : operators) {
    if (!text.empty()) text += ' ';
    text += op;
  }
  return text;
}

// Operands are listed in the order they are stored. An empty stack has a sentence of its own, as
// there would be nothing to put in the other.
std::string stacks_said(const Stacks& stacks) {
  std::string operands;
  ShownValues values;
  for (const double value : stacks.operands) {
    if (!operands.empty()) operands += ' ';
    operands += values.of(value);
  }
  return fill(message("Operators: %1$s."), {spaced(stacks.operators)}) + " " +
         (operands.empty() ? std::string(message("Operands: none."))
                           : fill(message("Operands: %1$s."), {operands}));
}

// What the evaluator passed over before step `index`, blanks and tabs
// aside, as shown; empty for nothing.
std::string skipped_before(const Recording& recording, std::size_t index) {
  std::size_t read_up_to = 0;
  for (std::size_t i = 0; i < index; ++i) {
    const RecordedStep& earlier = recording.steps[i];
    // Takes the furthest end of all earlier steps, so one that ends further back cannot lower the
    // mark. With ends at 2, 5 and 5 and this step at 7, the stretch from 5 to 7 is examined.
    read_up_to = std::max(read_up_to, read_end(recording.line, earlier.at, earlier.step));
  }
  return skipped_between(recording.line, read_up_to, recording.steps[index].at);
}

}  // namespace

// Joins the sentences in the order a listener needs them: the place, what was passed over, the
// table entry, the action, and last the stacks as the step leaves them.
std::string plain_step(const Recording& recording, std::size_t index) {
  const RecordedStep& recorded = recording.steps[index];
  const Step& step = recorded.step;
  std::string text = where_it_reads(recording, index);
  const std::string skipped = skipped_before(recording, index);
  if (!skipped.empty()) text += " " + fill(message("Passes over %1$s."), {skipped});
  // An entry of '\0' means the step has no table entry to name, so the sentence is left out.
  if (step.entry != '\0') {
    text +=
        " " + fill(message("Row %1$s, column %2$s: entry %3$s."),
                   {shown_char(step.incoming), shown_char(step.top), std::string(1, step.entry)});
  }
  text += " " + fill(message("Action: %1$s."), {action_in_words(step)});
  return text + " " + stacks_said(recorded.after);
}

// Names the row and column but not the entry, the action or the stacks that plain_step tells,
// which would give the answer away.
std::string plain_question(const Recording& recording, std::size_t index) {
  const Step& step = recording.steps[index].step;
  return where_it_reads(recording, index) + " " +
         fill(message("Row %1$s, column %2$s: what does this step do?"),
              {shown_char(step.incoming), shown_char(step.top)}) +
         " " + plain_answers_taken();
}

// A word offered here needs its row in answer_words, or plain_answer refuses it. The table also
// takes words not named here, such as "end".
std::string plain_answers_taken() {
  return message("Answer >, <, = or !, or stack, reduce, pair or error:");
}

std::optional<char> plain_answer(std::string_view typed) {
  while (!typed.empty() && (typed.front() == ' ' || typed.front() == '\t')) typed.remove_prefix(1);
  while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t')) typed.remove_suffix(1);
  std::string lower(typed);
  // Lowers only A to Z, whatever the locale, so the bytes of the Chinese words pass unchanged.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  for (const AnswerWord& word : answer_words) {
    // Only a whole word counts: " Stack " gives '>', while "st", ">>" and an empty input give
    // nullopt.
    if (lower == word.word) return word.answer;
  }
  return std::nullopt;
}

}  // namespace orvane
