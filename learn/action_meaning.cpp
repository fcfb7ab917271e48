// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/action_meaning.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "text/messages.h"

namespace orvane {
namespace {

using F = Filler;

// The meanings, in Step::Action's order. The trace's words are short enough
// for a row of an 80-column terminal; where one of the evaluator's rules
// decides whatever the entry says, the words and the rule say so.
constexpr ActionMeaning meanings[] = {
    // literal
    {to_translate("push the literal %1$s"), nullptr, F::value, nullptr, F::none, '\0', nullptr,
     "literal", nullptr, "读入数"},
    // stack
    {to_translate("push %1$s"), nullptr, F::incoming, to_translate("stack %1$s"), F::incoming, '>',
     nullptr, "stack", nullptr, "入栈"},
    // stack_open
    {to_translate("push ( : ( is always stacked"), nullptr, F::none,
     to_translate("a rule decides, whatever the entry: ( is always stacked"), F::none, '>', nullptr,
     "stack_open", "open_always_stacked", "左括号入栈"},
    // remove_pair
    {to_translate("remove the pair ( )"), nullptr, F::none, to_translate("remove the pair ( )"),
     F::none, '=', nullptr, "remove_pair", nullptr, "消去括号"},
    // apply
    {to_translate("apply %1$s"), nullptr, F::operation_and_value,
     to_translate("reduce first: %1$s"), F::operation, '<', nullptr, "apply", nullptr, "归约"},
    // result
    {to_translate("# meets the marker: result %1$s"), nullptr, F::value,
     to_translate("the line ends, with the result %1$s"), F::value, '=', nullptr, "result", nullptr,
     "结果"},
    // divide_by_zero
    {to_translate("apply %1$s: division by zero"), nullptr, F::operation,
     to_translate("reduce first: %1$s; the reduction finds the divisor zero, an error that "
                  "follows from the arithmetic, not from the table"),
     F::operation, '<', to_translate("division by zero"), "divide_by_zero", nullptr, "除数为零"},
    // missing_operands
    {to_translate("%1$s lacks an operand: not a valid expression"), nullptr, F::operator_char,
     to_translate("reduce first: the reduction of %1$s finds an operand missing, an error that "
                  "follows from the line, not from the table"),
     F::operator_char, '<', to_translate("not a valid expression"), "missing_operands", nullptr,
     "缺少运算数"},
    // open_at_end
    {to_translate("# meets an open ( : unbalanced parentheses, by a rule of its own"), nullptr,
     F::none,
     to_translate("a rule decides, whatever the entry: # over an open ( means an error is found "
                  "(unbalanced parentheses)"),
     F::none, '!', to_translate("unbalanced parentheses"), "open_at_end", "end_meets_open",
     "左括号不配对"},
    // unmatched_close
    {to_translate("# meets a ) that no ( opened: unbalanced parentheses"), nullptr, F::none,
     to_translate("an error is found: a ) that no ( opened (unbalanced parentheses)"), F::none, '!',
     to_translate("unbalanced parentheses"), "unmatched_close", nullptr, "右括号不配对"},
    // values_at_end
    {to_translate("# meets the marker with %1$s values, not one: not valid"),
     to_translate("# meets the marker with no value: not valid"), F::count,
     to_translate("a rule decides: the marker meets %1$s values, not one, so an error is found"),
     F::count, '!', to_translate("not a valid expression"), "values_at_end",
     "marker_needs_one_value", "值的个数不对"},
    // no_terminator
    {to_translate("the line ends before a #: no terminator"), nullptr, F::none, nullptr, F::none,
     '\0', to_translate("no terminator"), "no_terminator", nullptr, "没有结束符"},
};
static_assert(std::size(meanings) == static_cast<std::size_t>(Step::Action::no_terminator) + 1,
              "a meaning for every action, in the enum's order");

// Room for "(-7)-(-2)=-5" of the longest values: two operands in
// parentheses, the value and two signs.
using OperationText = std::array<char, 3 * 24 + 6>;

// Returns "7-2=5", an operation the evaluator applied and its value, written
// in `room`; each value's text is copied before the next is made. A negative
// operand stands in parentheses, as the line rewritten writes it: 1+(-1)=0.
std::string_view operation(const Operation& applied, bool with_value, ShownValues& values,
                           OperationText& room) {
  char* out = room.data();
  const auto put = [&out](std::string_view text) {
    out = std::copy(text.begin(), text.end(), out);
  };
  const auto put_operand = [&](std::string_view text) {
    if (!text.starts_with('-')) return put(text);
    *out++ = '(';
    put(text);
    *out++ = ')';
  };
  put_operand(values.of(applied.left));
  *out++ = applied.op;
  put_operand(values.of(applied.right));
  if (with_value) {
    *out++ = '=';
    put(values.of(applied.value));
  }
  return {room.data(), static_cast<std::size_t>(out - room.data())};
}

// Appends `pattern`, translated, with the part of `step` that `filler` names,
// to `text`.
void append_meaning(std::string& text, const char* pattern, Filler filler, const Step& step,
                    ShownValues& values) {
  const std::string_view translated = message(pattern);
  OperationText room;
  switch (filler) {
    case F::none: text += translated; return;
    case F::value: append_filled(text, translated, {values.of(step.value)}); return;
    case F::incoming: append_filled(text, translated, {shown_char(step.incoming)}); return;
    case F::operation:
      append_filled(text, translated, {operation(step.operation, false, values, room)});
      return;
    case F::operation_and_value:
      append_filled(text, translated, {operation(step.operation, true, values, room)});
      return;
    case F::operator_char: append_filled(text, translated, {shown_char(step.operation.op)}); return;
    case F::count: append_filled(text, translated, {std::to_string(step.count)}); return;
  }
}

// Appends the part of `step` that `filler` names (none for F::none).
void append_argument(std::string& text, Filler filler, const Step& step, ShownValues& values) {
  OperationText room;
  switch (filler) {
    case F::none: return;
    case F::value: text += values.of(step.value); return;
    case F::incoming: append_shown(text, step.incoming); return;
    case F::operation: text += operation(step.operation, false, values, room); return;
    case F::operation_and_value: text += operation(step.operation, true, values, room); return;
    case F::operator_char: append_shown(text, step.operation.op); return;
    case F::count: text += std::to_string(step.count); return;
  }
}

// A translated pattern split at its one placeholder "%1$s" (or with none),
// found once for each action: a trace makes the words of every step.
// Another "%" in it, and it is filled as fill() fills it.
struct SplitPattern {
  const char* translated = nullptr;  // what it was split from
  std::string_view before;
  std::string_view after;
  bool placeholder = false;
  bool plain = false;  // split as above; false: to fill
};

SplitPattern split_at_placeholder(const char* pattern) {
  constexpr std::string_view placeholder = "%1$s";
  const std::string_view translated = pattern;
  const std::size_t mark = translated.find('%');
  if (mark == std::string_view::npos) return {pattern, translated, {}, false, true};
  const std::string_view after =
      translated.substr(mark + std::min(translated.size() - mark, placeholder.size()));
  const bool plain =
      translated.substr(mark).starts_with(placeholder) && after.find('%') == std::string_view::npos;
  return {pattern, translated.substr(0, mark), after, true, plain};
}

// Returns the split of the words of `action`, made at its first use and
// again where its translation changes (the page switches its language).
const SplitPattern& words_split(Step::Action action) {
  static std::array<SplitPattern, std::size(meanings)> splits;
  SplitPattern& split = splits[static_cast<std::size_t>(action)];
  const char* translated = message(meanings[static_cast<std::size_t>(action)].words);
  if (split.translated != translated) split = split_at_placeholder(translated);
  return split;
}

// Returns `pattern`, translated, with the part of `step` that `filler` names.
std::string filled(const char* pattern, Filler filler, const Step& step, ShownValues& values) {
  std::string text;
  append_meaning(text, pattern, filler, step, values);
  return text;
}

}  // namespace

const ActionMeaning& meaning_of(Step::Action action) {
  return meanings[static_cast<std::size_t>(action)];
}

std::string action_words(const Step& step, ShownValues& values) {
  std::string words;
  append_action_words(words, step, values);
  return words;
}

void append_action_words(std::string& text, const Step& step, ShownValues& values) {
  const ActionMeaning& meaning = meaning_of(step.action);
  if (step.count == 0 && meaning.words_at_zero != nullptr) {
    text += message(meaning.words_at_zero);
    return;
  }
  const SplitPattern& split = words_split(step.action);
  if (!split.plain || (split.placeholder && meaning.words_filler == F::none)) {
    append_meaning(text, meaning.words, meaning.words_filler, step, values);
    return;
  }
  text += split.before;
  if (split.placeholder) append_argument(text, meaning.words_filler, step, values);
  text += split.after;
}

std::string action_in_words(const Step& step) {
  ShownValues values;
  return action_words(step, values);
}

std::string rule_words(const Step& step) {
  const ActionMeaning& meaning = meaning_of(step.action);
  if (meaning.rule == nullptr) return {};
  ShownValues values;
  return filled(meaning.rule, meaning.rule_filler, step, values);
}

std::optional<char> right_answer(const Step& step) {
  const char answer = meaning_of(step.action).answer;
  if (answer == '\0') return std::nullopt;
  return answer;
}

std::string verdict_words(const Step& step) {
  const char* const verdict = meaning_of(step.action).verdict;
  return verdict == nullptr ? std::string() : message(verdict);
}

bool is_verdict(const Step& step) { return meaning_of(step.action).verdict != nullptr; }

bool rule_decides(const Step& step) { return meaning_of(step.action).rule_name != nullptr; }

std::string shown_operation(const Operation& applied) {
  ShownValues values;
  OperationText room;
  return std::string(operation(applied, false, values, room));
}

}  // namespace orvane
