// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/trace_data.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "learn/action_meaning.h"
#include "learn/trace.h"
#include "text/shown.h"

namespace orvane {
namespace {

using namespace std::string_view_literals;

// The syntax check's refusals by name, in the enum's order.
constexpr std::string_view neighbourhood_names[] = {
    "none",
    "digit_before_open",
    "empty_pair",
    "close_before_digit",
    "operator_after_operator",
    "operator_after_open",
    "operator_before_close",
};
static_assert(std::size(neighbourhood_names) ==
                  static_cast<std::size_t>(Neighbourhood::operator_before_close) + 1,
              "a name for every refusal, in the enum's order");

std::string_view neighbourhood_name(Neighbourhood why) {
  return neighbourhood_names[static_cast<std::size_t>(why)];
}

// What one step read and skipped, as shown: the literal's digits or the
// operator; nothing at the line's end.
struct StepReading {
  std::string read;
  std::string skipped;
};

// Follows a recording's steps through its line: what each read and what
// was skipped before it.
class LineReading {
 public:
  explicit LineReading(std::string_view line) : line_(line) {}
  StepReading next(const RecordedStep& recorded) {
    const std::size_t end = read_end(line_, recorded.at, recorded.step);
    StepReading reading{"", skipped_between(line_, read_up_to_, recorded.at)};
    if (recorded.at < line_.size()) {
      reading.read =
          shown_bytes(line_.substr(recorded.at, std::min(end, line_.size()) - recorded.at));
    }
    read_up_to_ = std::max(read_up_to_, end);
    return reading;
  }

 private:
  std::string_view line_;
  std::size_t read_up_to_ = 0;
};

// Appends `count` in decimal digits.
void append_count(std::string& text, std::size_t count) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
}

// Returns the stacks the line's first step finds; none for a line without
// a step.
const Stacks& initial_stacks(const Recording& recording) {
  static const Stacks none;
  return recording.steps.empty() ? none : recording.initial;
}

// Returns true where `c` must be escaped in a JSON string.
bool escaped_in_json(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return c == '"' || c == '\\' || byte < 0x20 || byte == 0x7f;
}

// Appends `text`, which holds nothing a JSON string escapes (a fixed name,
// digits, operators), in quotes.
void append_json_plain(std::string& json, std::string_view text) {
  const std::size_t start = json.size();
  json.resize(start + text.size() + 2);
  char* out = json.data() + start;
  *out++ = '"';
  out = std::copy(text.begin(), text.end(), out);
  *out = '"';
}

// Appends `key` and the plain text in quotes, or null where it is empty.
void append_json_plain_or_null(std::string& json, std::string_view key, std::string_view text) {
  json.append(key);
  if (text.empty()) {
    json.append("null"sv);
  } else {
    append_json_plain(json, text);
  }
}

// Appends `value` as a JSON number; a value JSON has no number for (inf,
// -inf, nan) as a string, as the answer shows it.
void append_json_number(std::string& json, double value, ShownValues& values) {
  if (std::isfinite(value)) {
    json += values.of(value);
  } else {
    append_json_string(json, values.of(value));
  }
}

// Appends `key` (`,"name":`) and the string, or null where it is empty.
void append_json_text_or_null(std::string& json, std::string_view key, std::string_view text) {
  json.append(key);
  if (text.empty()) {
    json += "null"sv;
  } else {
    append_json_string(json, text);
  }
}

// Appends the stacks as "operators" and "operands".
void append_json_stacks(std::string& json, const Stacks& stacks, ShownValues& values) {
  json += "\"operators\":"sv;
  append_json_plain(json, stacks.operators);
  json += ",\"operands\":["sv;
  for (std::size_t i = 0; i < stacks.operands.size(); ++i) {
    if (i != 0) json += ',';
    append_json_number(json, stacks.operands[i], values);
  }
  json += ']';
}

// Returns true where `step` carries the operation it applied or tried.
bool has_operation(const Step& step) {
  return step.action == Step::Action::apply || step.action == Step::Action::divide_by_zero ||
         step.action == Step::Action::missing_operands;
}

// Returns true where `step` carries a value of its own: the literal read, the
// result.
bool has_value(const Step& step) {
  return step.action == Step::Action::literal || step.action == Step::Action::result;
}

void append_json_operation(std::string& json, const Step& step, ShownValues& values) {
  json += ",\"operation\":"sv;
  if (!has_operation(step)) {
    json += "null"sv;
    return;
  }
  const Operation& applied = step.operation;
  const bool operands = step.action != Step::Action::missing_operands;
  json += "{\"op\":"sv;
  append_json_plain(json, std::string_view(&applied.op, 1));
  json += ",\"left\":"sv;
  operands ? append_json_number(json, applied.left, values) : void(json += "null"sv);
  json += ",\"right\":"sv;
  operands ? append_json_number(json, applied.right, values) : void(json += "null"sv);
  json += ",\"value\":"sv;
  step.action == Step::Action::apply ? append_json_number(json, applied.value, values)
                                     : void(json += "null"sv);
  json += '}';
}

void append_json_step(std::string& json, std::size_t number, const RecordedStep& recorded,
                      const StepReading& reading, ShownValues& values) {
  const Step& step = recorded.step;
  const ActionMeaning& meaning = meaning_of(step.action);
  json += "{\"step\":"sv;
  append_count(json, number);
  json += ",\"column\":"sv;
  append_count(json, recorded.at + 1);
  append_json_plain_or_null(json, ",\"read\":", reading.read);
  append_json_text_or_null(json, ",\"skipped\":", reading.skipped);
  append_json_plain_or_null(
      json,
      ",\"entry\":", step.entry == '\0' ? std::string_view() : std::string_view(&step.entry, 1));
  append_json_text_or_null(json,
                           ",\"rule\":", meaning.rule_name == nullptr ? "" : meaning.rule_name);
  json += ",\"action\":"sv;
  append_json_plain(json, meaning.name);
  json += ",\"value\":"sv;
  has_value(step) ? append_json_number(json, step.value, values) : void(json += "null"sv);
  append_json_operation(json, step, values);
  json += ",\"count\":"sv;
  json += step.action == Step::Action::values_at_end ? std::to_string(step.count) : "null";
  json += ',';
  append_json_stacks(json, recorded.after, values);
  json += '}';
}

// The stacks as a tab-separated form's cells: the operators as they stand,
// the operands separated by a blank.
std::string operands_cell(const Stacks& stacks, ShownValues& values) {
  std::string cell;
  for (std::size_t i = 0; i < stacks.operands.size(); ++i) {
    if (i != 0) cell += ' ';
    cell += values.of(stacks.operands[i]);
  }
  return cell;
}

// Appends the cells of a row, separated by tabs, and the line feed; those of
// the `blanks` columns left empty. The row's room is made once.
void append_row(std::string& tsv, std::initializer_list<std::string_view> cells,
                TsvBlanks blanks = {}) {
  std::size_t size = cells.size();  // the tabs and the line feed
  std::size_t column = 0;
  for (const std::string_view cell : cells) size += blanks[column++] ? 0 : cell.size();
  const std::size_t start = tsv.size();
  tsv.resize(start + size);
  char* out = tsv.data() + start;
  column = 0;
  for (const std::string_view cell : cells) {
    if (column != 0) *out++ = '\t';
    if (!blanks[column]) out = std::copy(cell.begin(), cell.end(), out);
    ++column;
  }
  *out = '\n';
}

}  // namespace

// Most texts need no escape, and go whole.
void append_json_string(std::string& json, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  json += '"';
  std::size_t from = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (!escaped_in_json(c)) continue;
    json.append(text.substr(from, at - from));
    from = at + 1;
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else {
      const char escape[] = {'\\', 'u', '0', '0', hex[byte >> 4], hex[byte & 0xf]};
      json.append(escape, sizeof escape);
    }
  }
  json.append(text.substr(from));
  json += '"';
}

std::string hex_of(std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string text(bytes.size() * 2, '0');
  char* out = text.data();
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    *out++ = hex[byte >> 4];
    *out++ = hex[byte & 0xf];
  }
  return text;
}

std::string_view outcome_name(Outcome outcome) {
  switch (outcome) {
    case OUTCOME_DONE: return "value";
    case OUTCOME_DIVIDE_BY_ZERO: return "division_by_zero";
    case OUTCOME_UNBALANCED: return "unbalanced";
    case OUTCOME_INVALID: return "invalid";
    default: return "no_terminator";  // pending at the line's end
  }
}

std::string trace_json(const Recording& recording, std::size_t number, std::string_view answer) {
  std::string json;
  append_trace_json(json, recording, number, answer);
  return json;
}

void append_trace_json(std::string& json, const Recording& recording, std::size_t number,
                       std::string_view answer) {
  ShownValues values;
  json.reserve(json.size() + 256 + 512 * recording.steps.size());  // a step takes 170 to 500 bytes
  json += "{\"format\":\""sv;
  json.append(trace_format).append("\",\"number\":"sv).append(std::to_string(number));
  json += ",\"line\":"sv;
  append_json_string(json, shown_bytes(recording.line));
  json.append(",\"line_hex\":\""sv).append(hex_of(recording.line)).append("\",\"refused\":"sv);
  if (recording.refused_at) {
    json.append("{\"column\":"sv).append(std::to_string(*recording.refused_at + 1));
    json.append(",\"why\":\""sv).append(neighbourhood_name(recording.refused_why)).append("\"}"sv);
    json += ",\"initial\":null"sv;
  } else {
    json += "null,\"initial\":{"sv;
    append_json_stacks(json, initial_stacks(recording), values);
    json += '}';
  }
  json += ",\"steps\":["sv;
  LineReading reading(recording.line);
  for (std::size_t i = 0; i < recording.steps.size(); ++i) {
    if (i != 0) json += ',';
    append_json_step(json, i + 1, recording.steps[i], reading.next(recording.steps[i]), values);
  }
  json.append("],\"outcome\":\""sv)
      .append(outcome_name(recording.outcome))
      .append("\",\"value\":"sv);
  recording.outcome == OUTCOME_DONE ? append_json_number(json, recording.result, values)
                                    : void(json += "null"sv);
  json += ",\"answer\":"sv;
  append_json_string(json, answer);
  json += "}\n"sv;
}

std::string trace_tsv_header() {
  std::string header = std::string("# ").append(trace_format).append("\n"sv);
  for (const std::string_view name : tsv_column_names) header.append(name).append("\t"sv);
  header.back() = '\n';
  return header;
}

std::string trace_tsv(const Recording& recording, std::size_t number, TsvBlanks blanks) {
  std::string tsv;
  append_trace_tsv(tsv, recording, number, blanks);
  return tsv;
}

void append_trace_tsv(std::string& tsv, const Recording& recording, std::size_t number,
                      TsvBlanks blanks) {
  ShownValues values;
  tsv.reserve(tsv.size() + 64 + 128 * recording.steps.size());  // a row takes 40 to 120 bytes
  const std::string line_number = std::to_string(number);
  const std::string shown_line = shown_bytes(recording.line);
  if (recording.refused_at) {
    append_row(tsv,
               {line_number, "0", std::to_string(*recording.refused_at + 1), shown_line, "", "",
                neighbourhood_name(recording.refused_why), "refused", "", "", "", "", "", ""});
    return;
  }
  const Stacks& initial = initial_stacks(recording);
  append_row(tsv, {line_number, "0", "", shown_line, "", "", "", "line", "", "", "", "",
                   initial.operators, operands_cell(initial, values)});
  LineReading reading(recording.line);
  for (std::size_t i = 0; i < recording.steps.size(); ++i) {
    const RecordedStep& recorded = recording.steps[i];
    const Step& step = recorded.step;
    const ActionMeaning& meaning = meaning_of(step.action);
    const StepReading read = reading.next(recorded);
    const bool operation = has_operation(step);
    const bool operands = operation && step.action != Step::Action::missing_operands;
    // Each text is kept apart: the next value's may take its slot.
    std::string value;
    if (has_value(step)) value = values.of(step.value);
    if (step.action == Step::Action::apply) value = values.of(step.operation.value);
    const std::string left(operands ? values.of(step.operation.left) : std::string_view());
    const std::string right(operands ? values.of(step.operation.right) : std::string_view());
    append_row(
        tsv,
        {line_number, std::to_string(i + 1), std::to_string(recorded.at + 1), read.read,
         read.skipped, step.entry == '\0' ? std::string_view() : std::string_view(&step.entry, 1),
         meaning.rule_name == nullptr ? "" : meaning.rule_name, meaning.name, left,
         operation ? std::string_view(&step.operation.op, 1) : std::string_view(), right, value,
         recorded.after.operators, operands_cell(recorded.after, values)},
        blanks);
  }
}

}  // namespace orvane
