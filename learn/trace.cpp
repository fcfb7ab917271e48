// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/trace.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "learn/action_meaning.h"
#include "text/messages.h"

namespace orvane {
namespace {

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

std::string refusal_sentence(std::string_view line, std::size_t at, Neighbourhood why) {
  return fill(message("The syntax check refuses column %1$s: %2$s."),
              {std::to_string(at + 1), neighbourhood_of(why, line[at - 1], line[at])});
}

TraceRow trace_header() {
  return {message("Step"), message("Operators"), message("Operands"),
          message("Rest"), message("Entry"),     message("Action")};
}

std::string trace_legend() {
  return sentence_after(
      sentence_after(
          message("Each row shows the stacks as its step finds them. Entry: the table's row is "
                  "the incoming character, its column the top of the operator stack; > stacks "
                  "the incoming character, < reduces the top first, = removes a pair or ends "
                  "the line, E is a ) that no ( opened (most course notes read their table the "
                  "other way round)."),
          grouping_sentence()),
      message("The value is the one course notes give, but for the rounding of very large or "
              "inexact values. Row ( is never read, as ( is always stacked."));
}

// A blank follows a sentence that ends in ASCII ("."), none one that ends
// in a full-width mark ("。"): each sentence may have fallen back to English
// where the locale cannot hold its translation.
std::string sentence_after(const std::string& first, const std::string& second) {
  const bool ascii_end = !first.empty() && static_cast<unsigned char>(first.back()) < 0x80;
  return first + (ascii_end ? " " : "") + second;
}

// The table's entries for the pairs of one precedence: an incoming + or -
// over + is stacked, over - it reduces first; * or / over * and over / the
// same. The test of this sentence holds each pair it names to the table.
std::string grouping_sentence() {
  return message(
      "Of one precedence, + or - over + and * or / over * are stacked, grouped from the right "
      "(1+2-3# is 1+(2-3)); + or - over - and * or / over / reduce first, from the left "
      "(8-4-2# is (8-4)-2).");
}

TraceTable refusal_table(std::string_view line, std::size_t at, Neighbourhood why) {
  TraceTable table;
  table.refusal = refusal_sentence(line, at, why);
  table.refused_line = shown_bytes(line);
  table.caret_column = shown_bytes(line.substr(0, at)).size();
  return table;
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

namespace {

// The line as shown, once a line: where each byte's text starts in it, and
// where its first "#" ends; each row's rest of the line is a part of it. A
// line of bytes shown as they are, most lines, is its own text.
class ShownLine {
 public:
  explicit ShownLine(std::string_view line) : line_(line) {
    const std::size_t hash = line.find('#');
    rest_end_ = hash == std::string_view::npos ? line.size() : hash + 1;
    if (std::all_of(line.begin(), line.end(), shown_as_is)) return;
    std::string& text = text_.emplace();
    for (const char c : line) {
      shown_at_.push_back(text.size());
      append_shown(text, c);
    }
    shown_at_.push_back(text.size());
    rest_end_ = shown_at_[rest_end_];
  }

  // Returns the line from byte `at` up to its first "#", included.
  std::string_view rest_from(std::size_t at) const {
    const std::string_view text = text_ ? std::string_view(*text_) : line_;
    const std::size_t from =
        text_ ? shown_at_[std::min(at, shown_at_.size() - 1)] : std::min(at, line_.size());
    return text.substr(from, rest_end_ > from ? rest_end_ - from : 0);
  }

 private:
  std::string_view line_;
  std::optional<std::string> text_;  // where a byte is escaped
  std::vector<std::size_t> shown_at_;
  std::size_t rest_end_;
};

// Puts the operand stack as the rows show it in `shown`: bottom to top, one
// blank between two values, each value's text made once a line.
void show_operands(const std::vector<double>& operands, ShownValues& values, std::string& shown) {
  shown.clear();
  for (const double value : operands) {
    if (!shown.empty()) shown += ' ';
    shown += values.of(value);
  }
}

}  // namespace

// A row shows the stacks as the step found them, the line from where it
// read, and in the action what the evaluator skipped since the last step
// read (a blank or a tab aside). The cells are made in the room they have.
void trace_table(const Recording& recording, TraceTable& table) {
  table.note.clear();
  table.legend.clear();
  if (recording.refused_at) {
    table = refusal_table(recording.line, *recording.refused_at, recording.refused_why);
    return;
  }
  table.refusal.clear();
  table.refused_line.clear();
  table.caret_column = 0;
  table.rows.resize(recording.steps.size());
  const ShownLine line(recording.line);
  ShownValues values;
  std::size_t read_up_to = 0;  // the line's bytes before it have been read or skipped
  for (std::size_t i = 0; i < recording.steps.size(); ++i) {
    const RecordedStep& recorded = recording.steps[i];
    const Step& step = recorded.step;
    const Stacks& before = recording.before(i);
    TraceRow& row = table.rows[i];
    char number[24];
    row[number_column].assign(number, std::to_chars(number, number + sizeof number, i + 1).ptr);
    row[operator_column] = before.operators;
    show_operands(before.operands, values, row[operand_column]);
    row[rest_column] = line.rest_from(recorded.at);
    row[entry_column].assign(step.entry == '\0' ? 0 : 1, step.entry);
    std::string& action = row[action_column];
    action.clear();
    append_action_words(action, step, values);
    const std::string skipped = skipped_between(recording.line, read_up_to, recorded.at);
    if (!skipped.empty()) action = with_skipped(std::move(action), skipped);
    read_up_to = std::max(read_up_to, read_end(recording.line, recorded.at, step));
  }
}

TraceTable trace_table(const Recording& recording) {
  TraceTable table;
  trace_table(recording, table);
  return table;
}

}  // namespace orvane
