// SPDX-License-Identifier: GPL-3.0-or-later
// What each action of the evaluator means, in one table for every view that
// explains it: what the step did (the trace's action), why the entry or a
// rule over it makes it so (the stepper's reason), what the quiz takes as
// its prediction, and the verdict's words (the rewrite's last line). A new
// action is one row here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/step_observer.h"
#include "text/shown.h"

namespace orvane {

// What fills the "%1$s" of a step's words: nothing, or a part of the step as
// shown.
enum class Filler : std::uint8_t {
  none,
  value,                // the literal read, or the result
  incoming,             // the operator character read
  operation,            // "7-2"
  operation_and_value,  // "7-2=5"
  operator_char,        // the operation's operator alone
  count,                // the values on the operand stack
};

// One action's meaning; the texts are English, translated where shown.
struct ActionMeaning {
  const char* words;          // what the step did
  const char* words_at_zero;  // that, with a count of zero; nullptr where the same
  Filler words_filler;
  const char* rule;  // why the entry or a rule makes it so; nullptr without an entry
  Filler rule_filler;
  char answer;          // the quiz's right prediction: > < = or !; NUL where it does not ask
  const char* verdict;  // the verdict the line comes to; nullptr for no verdict
  // Never translated: the action's name for programs (the enum's), the name
  // of the evaluator's rule where one decides whatever the entry says, and
  // the action's name in Chinese, which a learner may write in a table in
  // any locale.
  const char* name;
  const char* rule_name;
  const char* chinese_name;
};

// Returns the meaning of `action`.
const ActionMeaning& meaning_of(Step::Action action);

// Returns what `step` did, in the trace's words: "apply 7-2=5"; the values
// are made by `values`.
std::string action_words(const Step& step, ShownValues& values);

// Appends action_words(step, values) to `text`.
void append_action_words(std::string& text, const Step& step, ShownValues& values);

// Returns action_words(step), its values made afresh.
std::string action_in_words(const Step& step);

// Returns why `step` does what it does, from the entry or the rule that
// overrides it: "reduce first: 7-2"; empty for a step without an entry.
std::string rule_words(const Step& step);

// Returns the key the quiz takes as the right prediction of `step`: what the
// table says ('>' stack, '<' reduce, '=' remove a pair or end), or where a
// rule of the evaluator decides against the entry, the rule's; '!' only
// where the table or a rule itself gives the verdict. A reduction that then
// finds a zero divisor or an operand missing was a '<'. nullopt for a step
// the quiz does not ask (a literal, the line's end).
std::optional<char> right_answer(const Step& step);

// Returns the verdict `step` comes to in words ("division by zero"); empty
// for a step that is no verdict.
std::string verdict_words(const Step& step);

// Returns true when `step` is a verdict: the line's evaluation ends there
// with an error.
bool is_verdict(const Step& step);

// Returns true where a rule of the evaluator decides `step` whatever its
// entry says (( is always stacked, # over an open (, the marker with other
// than one value): no cell of the table is read for it.
bool rule_decides(const Step& step);

// Returns "7-2": the operation a step applies, its values as shown_value
// shows them.
std::string shown_operation(const Operation& applied);

}  // namespace orvane
