// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/trace.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "text/messages.h"

namespace orvane {
namespace {

// Returns "7-2=5": an operation the evaluator applied and its value.
std::string operation(const Operation& applied, bool with_value, ShownValues& values) {
  std::string text = values.of(applied.left);
  text += applied.op;
  text += values.of(applied.right);
  if (with_value) text.append("=").append(values.of(applied.value));
  return text;
}

}  // namespace

std::string shown_operation(const Operation& applied) {
  ShownValues values;
  return operation(applied, false, values);
}

namespace {

// Returns the operator stack, bottom to top, the marker first.
std::string operator_stack() {
  std::string stack;
  operators_view().for_each([&stack](char op) { stack += op; });
  return stack;
}

// Says what a step did, in the learner's words, short enough for a row of
// an 80-column terminal. Where one of the evaluator's rules decides whatever
// the entry says, the action says so.
std::string action_of(const Step& step, ShownValues& values) {
  using A = Step::Action;
  switch (step.action) {
    case A::literal: return fill(message("push the literal %1$s"), {values.of(step.value)});
    case A::stack: return fill(message("push %1$s"), {shown_char(step.incoming)});
    case A::stack_open: return message("push ( : ( is always stacked");
    case A::remove_pair: return message("remove the pair ( )");
    case A::apply: return fill(message("apply %1$s"), {operation(step.operation, true, values)});
    case A::result:
      return fill(message("# meets the marker: result %1$s"), {values.of(step.value)});
    case A::divide_by_zero:
      return fill(message("apply %1$s: division by zero"),
                  {operation(step.operation, false, values)});
    case A::missing_operands:
      return fill(message("%1$s lacks an operand: not a valid expression"),
                  {shown_char(step.operation.op)});
    case A::open_at_end:
      return message("# meets an open ( : unbalanced parentheses, by a rule of its own");
    case A::unmatched_close: return message("# meets a ) that no ( opened: unbalanced parentheses");
    case A::values_at_end:
      if (step.count == 0) return message("# meets the marker with no value: not valid");
      return fill(message("# meets the marker with %1$s values, not one: not valid"),
                  {std::to_string(step.count)});
    case A::no_terminator: return message("the line ends before a #: no terminator");
  }
  return {};
}

// Names the pair the syntax check refused: `earlier` right before `later`.
std::string neighbourhood_of(Neighbourhood why, char earlier, char later) {
  using N = Neighbourhood;
  switch (why) {
    case N::digit_before_open:
      return fill(message("( right after the digit %1$s, a literal right before an opening "
                          "parenthesis"),
                  {shown_char(earlier)});
    case N::empty_pair: return message("( right before ), an empty pair of parentheses");
    case N::close_before_digit:
      return fill(message("the digit %1$s right after ), a literal right after a closing "
                          "parenthesis"),
                  {shown_char(later)});
    case N::operator_after_operator:
      return fill(message("the operator %2$s right after the operator %1$s, two operators in a "
                          "row"),
                  {shown_char(earlier), shown_char(later)});
    case N::operator_after_open:
      return fill(message("the operator %1$s right after (, an operator just inside a "
                          "parenthesis"),
                  {shown_char(later)});
    case N::operator_before_close:
      return fill(message(") right after the operator %1$s, an operator just inside a "
                          "parenthesis"),
                  {shown_char(earlier)});
    case N::none: break;
  }
  return {};
}

}  // namespace

std::string action_in_words(const Step& step) {
  ShownValues values;
  return action_of(step, values);
}

std::string refusal_sentence(std::string_view line, std::size_t at, Neighbourhood why) {
  return fill(message("The syntax check refuses column %1$s: %2$s."),
              {std::to_string(at + 1), neighbourhood_of(why, line[at - 1], line[at])});
}

TraceRow trace_header() {
  return {message("Step"), message("Operators"), message("Operands"),
          message("Rest"), message("Entry"),     message("Action")};
}

const std::string& ShownValues::of(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  constexpr std::uint64_t spread = 0x9e3779b97f4a7c15U;  // Fibonacci hashing
  Slot& slot = slots_[(bits * spread) >> (64 - slot_bits)];
  if (!slot.used || slot.bits != bits) {
    slot.text = shown_value(value);
    slot.bits = bits;
    slot.used = true;
  }
  return slot.text;
}

void ShownValues::clear() {
  for (Slot& slot : slots_) slot.used = false;
}

TraceTable Trace::evaluate() {
  table_ = TraceTable{};
  table_.rows.reserve(32);
  evaluate_line(*this);
  if (!table_.refused() && (legend_each_table_ || !legend_written_)) {
    legend_written_ = true;
    table_.legend = message(
        "Each row shows the stacks as its step finds them. Entry: the table's row is the "
        "incoming character, its column the top of the operator stack; > stacks the incoming "
        "character, < reduces the top first, = removes a pair or ends the line, E is a ) that "
        "no ( opened (most course notes read their table the other way round). It stacks an "
        "operator that comes over one of the same precedence (+ over +, * over *, - over +), "
        "so a chain of one precedence is grouped from the right, with the value course notes "
        "give, the rounding of very large values aside; row ( is never read, as ( is always "
        "stacked.");
  }
  return std::move(table_);
}

// The line and a caret under the refused character, as the line is shown.
void Trace::refused(const char* at, Neighbourhood why) {
  const char* const line = evaluated_line();
  table_ = refusal_table(line, static_cast<std::size_t>(at - line), why);
}

TraceTable refusal_table(std::string_view line, std::size_t at, Neighbourhood why) {
  TraceTable table;
  table.refusal = refusal_sentence(line, at, why);
  table.refused_line = shown_bytes(line);
  table.caret_column = shown_bytes(line.substr(0, at)).size();
  return table;
}

// The operand stack, bottom to top, one blank between two values; the values
// the last step left as they were keep their text.
void Trace::note_stacks() {
  operators_ = operator_stack();
  values_read_.clear();
  operands_view().for_each([this](double value) { values_read_.push_back(value); });
  std::size_t same = 0;
  while (same < values_read_.size() && same < operand_values_.size() &&
         std::bit_cast<std::uint64_t>(values_read_[same]) ==
             std::bit_cast<std::uint64_t>(operand_values_[same])) {
    ++same;
  }
  operand_values_.resize(same);
  operand_texts_.resize(same);
  for (std::size_t i = same; i < values_read_.size(); ++i) {
    operand_values_.push_back(values_read_[i]);
    operand_texts_.push_back(values_.of(values_read_[i]));
  }
  operands_.clear();
  for (const std::string& text : operand_texts_) {
    if (!operands_.empty()) operands_ += ' ';
    operands_ += text;
  }
}

// The line is shown once, and each row's rest of it is a part of that.
void Trace::scan_begins() {
  const std::string_view line(evaluated_line());
  line_ = line;
  shown_line_.clear();
  shown_at_.clear();
  rest_end_ = std::string_view::npos;
  for (const char c : line) {
    shown_at_.push_back(shown_line_.size());
    append_shown(shown_line_, c);
    if (c == '#' && rest_end_ == std::string_view::npos) rest_end_ = shown_line_.size();
  }
  shown_at_.push_back(shown_line_.size());
  if (rest_end_ == std::string_view::npos) rest_end_ = shown_line_.size();
  operand_values_.clear();
  operand_texts_.clear();
  values_.clear();
  read_up_to_ = 0;
  note_stacks();
}

std::string skipped_between(std::string_view line, std::size_t from, std::size_t at) {
  std::string skipped;
  for (std::size_t i = from; i < at && i < line.size(); ++i) {
    if (line[i] != ' ' && line[i] != '\t') append_shown(skipped, line[i]);
  }
  return skipped;
}

std::size_t read_end(std::string_view line, std::size_t at, const Step& step) {
  if (step.action != Step::Action::literal) return at + 1;
  std::size_t end = at;
  while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
  return end;
}

std::string with_skipped(std::string action, const std::string& skipped) {
  if (skipped.empty()) return action;
  return fill(message("%1$s; skipped %2$s"), {action, skipped});
}

std::string Trace::rest_of_line() const {
  const std::size_t from = shown_at_[static_cast<std::size_t>(scan_position() - evaluated_line())];
  return shown_line_.substr(from, rest_end_ > from ? rest_end_ - from : 0);
}

// A row shows the stacks as the step found them, the line from where it
// read, and in the action what the evaluator skipped since the last step
// read (a blank or a tab aside).
void Trace::step(const Step& step) {
  const auto at = static_cast<std::size_t>(scan_position() - line_.data());
  const std::string skipped = skipped_between(line_, read_up_to_, at);
  read_up_to_ = std::max(read_up_to_, read_end(line_, at, step));
  table_.rows.push_back(TraceRow{std::to_string(table_.rows.size() + 1), std::move(operators_),
                                 std::move(operands_), rest_of_line(),
                                 step.entry == '\0' ? std::string() : std::string(1, step.entry),
                                 with_skipped(action_of(step, values_), skipped)});
  note_stacks();
}

}  // namespace orvane
