// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/trace_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/double_text.h"
#include "engine/eval_state.h"
#include "learn/action_meaning.h"
#include "learn/recording.h"
#include "learn/trace_data.h"
#include "text/display_width.h"
#include "text/format_result.h"
#include "text/messages.h"
#include "text/shown.h"

namespace orvane {
namespace {

constexpr std::size_t most_line_bytes = 255;  // as the line reader cuts a line

// How the header's cells are separated, and so every row's.
enum class Separator : std::uint8_t { tab, bar, blanks };

// A cell as it stands in the file: its text and the byte it starts at.
struct RawCell {
  std::string_view text;
  std::size_t start = 0;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits `line` at each `separator`.
std::vector<RawCell> split_at(std::string_view line, char separator, std::size_t offset = 0) {
  std::vector<RawCell> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = line.find(separator, start);
    cells.push_back({line.substr(start, end - start), start + offset});
    if (end == std::string_view::npos) return cells;
    start = end + 1;
  }
}

// Splits a row at its bars, a first and a last bar dropped (a Markdown table).
std::vector<RawCell> split_at_bars(std::string_view line) {
  std::size_t from = line.find_first_not_of(" \t");
  if (from == std::string_view::npos) return {{"", 0}};
  std::size_t to = line.find_last_not_of(" \t") + 1;
  if (line[from] == '|') ++from;
  if (to > from && line[to - 1] == '|') --to;
  return split_at(line.substr(from, to - from), '|', from);
}

// Splits `line` at runs of two or more blanks.
std::vector<RawCell> split_at_blank_runs(std::string_view line) {
  std::vector<RawCell> cells;
  std::size_t at = line.find_first_not_of(" \t");
  while (at != std::string_view::npos) {
    std::size_t end = at;
    while (end < line.size() &&
           !(is_blank(line[end]) && (end + 1 == line.size() || is_blank(line[end + 1])))) {
      ++end;
    }
    cells.push_back({line.substr(at, end - at), at});
    at = line.find_first_not_of(" \t", end);
  }
  return cells;
}

// Returns the display column each cell of a blank-separated header starts at.
std::vector<std::size_t> columns_of(std::string_view line, const std::vector<RawCell>& cells) {
  std::vector<std::size_t> columns;
  columns.reserve(cells.size());
  for (const RawCell& cell : cells) {
    columns.push_back(display_width(line.substr(0, cell.start), AmbiguousWidth::narrow));
  }
  return columns;
}

// Splits a blank-separated row by the display columns its header's cells
// start at: each character goes to the cell whose column it starts in. For a
// row whose runs of blanks give fewer cells than the header (an empty one
// among them), as a table laid out in a fixed font has.
std::vector<RawCell> split_at_columns(std::string_view line,
                                      const std::vector<std::size_t>& starts) {
  std::vector<RawCell> cells(starts.size());
  std::vector<std::size_t> ends(starts.size(), 0);
  std::size_t column = 0;
  std::size_t cell = 0;
  for (std::size_t at = 0; at < line.size();) {
    while (cell + 1 < starts.size() && column >= starts[cell + 1]) ++cell;
    const Utf8Character c = first_utf8_character(line.substr(at));
    const std::size_t length = c.length == 0 ? 1 : c.length;
    if (!is_blank(line[at])) {
      if (ends[cell] == 0) cells[cell].start = at;
      ends[cell] = at + length;
    }
    column += c.length == 0
                  ? 1
                  : static_cast<std::size_t>(east_asian_width(c.code, AmbiguousWidth::narrow));
    at += length;
  }
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (ends[i] != 0) cells[i].text = line.substr(cells[i].start, ends[i] - cells[i].start);
  }
  return cells;
}

// Returns a cell's text as a spreadsheet meant it: blanks around it dropped,
// then a leading ' (text, not a number), or the quotes around it with each
// doubled quote inside made one. nullopt for a quote left open.
std::optional<std::string> unquoted(std::string_view cell) {
  cell = trimmed(cell);
  if (cell.starts_with('\'')) return std::string(cell.substr(1));
  if (!cell.starts_with('"')) return std::string(cell);
  std::string text;
  for (std::size_t at = 1; at < cell.size(); ++at) {
    if (cell[at] != '"') {
      text += cell[at];
    } else if (at + 1 < cell.size() && cell[at + 1] == '"') {
      text += '"';
      ++at;
    } else if (at + 1 == cell.size()) {
      return std::string(trimmed(text));
    } else {
      return std::nullopt;  // text after the closing quote
    }
  }
  return std::nullopt;
}

// Returns the bytes a line shown as the trace shows it stands for; nullopt
// for an escape the trace never writes.
std::optional<std::string> bytes_of_shown(std::string_view shown) {
  std::string bytes;
  for (std::size_t at = 0; at < shown.size(); ++at) {
    if (shown[at] != '\\') {
      bytes += shown[at];
      continue;
    }
    if (++at == shown.size()) return std::nullopt;
    switch (shown[at]) {
      case '\\': bytes += '\\'; break;
      case 't': bytes += '\t'; break;
      case 'r': bytes += '\r'; break;
      case 'n': bytes += '\n'; break;
      case 'x': {
        unsigned value = 0;
        const char* first = shown.data() + at + 1;
        const char* last = std::min(first + 2, shown.data() + shown.size());
        const auto [end, error] = std::from_chars(first, last, value, 16);
        if (error != std::errc() || end != first + 2) return std::nullopt;
        bytes += static_cast<char>(value);
        at += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return bytes;
}

// Returns `text` as a double where the whole of it is one (a sign allowed).
std::optional<double> number_in(std::string_view text) {
  if (text == "inf" || text == "+inf") return HUGE_VAL;
  if (text == "-inf") return -HUGE_VAL;
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = read_double(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// A value agrees where it reads as the same double or as one that rounds to
// the same four decimals.
bool values_agree(std::string_view given, std::string_view expected) {
  const std::optional<double> learner = number_in(given);
  const std::optional<double> program = number_in(expected);
  if (!learner || !program) return given == expected;
  return *learner == *program || format_result(*learner) == format_result(*program);
}

// Operands agree where as many values agree in turn.
bool operands_agree(std::string_view given, std::string_view expected) {
  const auto values = [](std::string_view text) {
    std::vector<std::string_view> found;
    for (const RawCell& cell : split_at(text, ' ')) {
      if (!cell.text.empty()) found.push_back(cell.text);
    }
    return found;
  };
  const std::vector<std::string_view> learner = values(given);
  const std::vector<std::string_view> program = values(expected);
  return learner.size() == program.size() &&
         std::equal(learner.begin(), learner.end(), program.begin(), values_agree);
}

// Returns `text` without blanks, its ASCII letters in lower case.
std::string folded(std::string_view text) {
  std::string fold;
  for (const char c : text) {
    if (is_blank(c)) continue;
    fold += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return fold;
}

// An action agrees in the program's word (its _ as a blank or not), its
// Chinese name, or its symbol: ! for a verdict, else the quiz's answer.
bool actions_agree(std::string_view given, std::string_view expected) {
  const std::string learner = folded(given);
  for (int a = 0; a <= static_cast<int>(Step::Action::no_terminator); ++a) {
    const ActionMeaning& meaning = meaning_of(static_cast<Step::Action>(a));
    if (expected != meaning.name) continue;
    std::string name = meaning.name;
    std::erase(name, '_');
    const char symbol = meaning.verdict != nullptr ? '!' : meaning.answer;
    return learner == folded(meaning.name) || learner == name || learner == meaning.chinese_name ||
           (symbol != '\0' && learner == std::string(1, symbol));
  }
  return folded(given) == folded(expected);  // "line" and "refused" of row 0
}

// Returns true where the learner's cell of `column` agrees with the program's.
bool cell_agrees(TsvColumn column, std::string_view given, std::string_view expected) {
  if (given.empty() || expected.empty()) return given.empty() && expected.empty();
  switch (column) {
    case tsv_left:
    case tsv_right:
    case tsv_value: return values_agree(given, expected);
    case tsv_operands: return operands_agree(given, expected);
    case tsv_action: return actions_agree(given, expected);
    case tsv_step:
    case tsv_column:
    case tsv_operators: return folded(given) == folded(expected);
    default: return given == expected;
  }
}

// The learner's table as read: the columns its header names, and its rows.
struct LearnerTable {
  std::vector<TsvColumn> columns;
  struct Row {
    std::size_t line = 0;  // in the file, from 1
    std::vector<std::string> cells;
  };
  std::vector<Row> rows;
};

// Reads the table or says why it is none.
class TableReader {
 public:
  std::optional<TableFault> read(std::string_view text) {
    std::size_t number = 0;
    while (!text.empty()) {
      const std::size_t end = std::min(text.find('\n'), text.size());
      std::string_view line = text.substr(0, end);
      text.remove_prefix(std::min(end + 1, text.size()));
      ++number;
      if (line.ends_with('\r')) line.remove_suffix(1);
      if (trimmed(line).empty() || trimmed(line).starts_with('#')) continue;
      if (auto fault = table_.columns.empty() ? header(line, number) : row(line, number)) {
        return fault;
      }
    }
    if (table_.columns.empty()) return TableFault{number, 1, message("no header of a trace table")};
    return std::nullopt;
  }
  const LearnerTable& table() const { return table_; }

 private:
  std::vector<RawCell> cells_of(std::string_view line) const {
    switch (separator_) {
      case Separator::tab: return split_at(line, '\t');
      case Separator::bar: return split_at_bars(line);
      case Separator::blanks: {
        std::vector<RawCell> cells = split_at_blank_runs(line);
        // The header's own, and a row with as many cells, by the runs alone.
        if (starts_.empty() || cells.size() == starts_.size()) return cells;
        return split_at_columns(line, starts_);
      }
    }
    return {};
  }

  std::optional<TableFault> header(std::string_view line, std::size_t number) {
    separator_ = line.find('\t') != std::string_view::npos  ? Separator::tab
                 : line.find('|') != std::string_view::npos ? Separator::bar
                                                            : Separator::blanks;
    const std::vector<RawCell> cells = cells_of(line);
    starts_ = columns_of(line, cells);
    for (const RawCell& cell : cells) {
      const std::string name = folded(unquoted(cell.text).value_or(std::string(cell.text)));
      const auto* found = std::find(tsv_column_names.begin(), tsv_column_names.end(), name);
      if (found == tsv_column_names.end() ||
          std::find(table_.columns.begin(), table_.columns.end(),
                    static_cast<TsvColumn>(found - tsv_column_names.begin())) !=
              table_.columns.end()) {
        return TableFault{number, cell.start + 1,
                          fill(message("'%s' is no column of a trace table, or a second one"),
                               with_controls_shown(cell.text))};
      }
      table_.columns.push_back(static_cast<TsvColumn>(found - tsv_column_names.begin()));
    }
    for (const TsvColumn needed : {tsv_line, tsv_step, tsv_read}) {
      if (std::find(table_.columns.begin(), table_.columns.end(), needed) == table_.columns.end()) {
        return TableFault{number, 1,
                          fill(message("the header has no column '%s'"), tsv_column_names[needed])};
      }
    }
    return std::nullopt;
  }

  std::optional<TableFault> row(std::string_view line, std::size_t number) {
    const std::vector<RawCell> cells = cells_of(line);
    if (cells.size() > table_.columns.size()) {
      return TableFault{number, cells[table_.columns.size()].start + 1,
                        message("more cells than the header names")};
    }
    LearnerTable::Row read{number, {}};
    for (std::size_t i = 0; i < table_.columns.size(); ++i) {
      const std::string_view raw = i < cells.size() ? cells[i].text : std::string_view();
      std::optional<std::string> cell = unquoted(raw);
      if (!cell) {
        return TableFault{number, cells[i].start + 1, message("a quote is left open")};
      }
      const bool numbered = table_.columns[i] == tsv_line || table_.columns[i] == tsv_step;
      if (numbered && (cell->empty() || cell->find_first_not_of("0123456789") != cell->npos)) {
        return TableFault{
            number, i < cells.size() ? cells[i].start + 1 : line.size() + 1,
            fill(message("'%s' is no number of a line or a step"), with_controls_shown(*cell))};
      }
      read.cells.push_back(std::move(*cell));
    }
    table_.rows.push_back(std::move(read));
    return std::nullopt;
  }

  LearnerTable table_;
  Separator separator_ = Separator::tab;
  std::vector<std::size_t> starts_;  // with blanks: the header's cells' columns
};

// Returns the program's rows for `line`, number `number`, cell by cell.
std::vector<std::vector<std::string>> program_rows(const std::string& line, std::size_t number) {
  g_input = line.c_str();
  const Recording recording = Recorder().evaluate();
  reset_state();
  std::vector<std::vector<std::string>> rows;
  const std::string tsv = trace_tsv(recording, number);
  for (const RawCell& row : split_at(tsv, '\n')) {
    if (row.text.empty()) continue;
    std::vector<std::string> cells;
    for (const RawCell& cell : split_at(row.text, '\t')) cells.emplace_back(cell.text);
    rows.push_back(std::move(cells));
  }
  return rows;
}

// Holds the learner's rows of one line against the program's; returns the
// first difference.
std::optional<Difference> first_difference(const LearnerTable& table,
                                           const std::vector<const LearnerTable::Row*>& rows,
                                           const std::vector<std::vector<std::string>>& program) {
  const std::string steps = std::to_string(program.size() - 1);
  for (std::size_t i = 0; i < std::max(rows.size(), program.size()); ++i) {
    if (i == rows.size()) {
      return Difference{Difference::Kind::missing_row, program[i][tsv_step], "", "", steps};
    }
    const std::size_t step_cell = static_cast<std::size_t>(
        std::find(table.columns.begin(), table.columns.end(), tsv_step) - table.columns.begin());
    if (i == program.size()) {
      return Difference{Difference::Kind::extra_row, rows[i]->cells[step_cell], "", "", steps};
    }
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      const TsvColumn column = table.columns[c];
      if (column == tsv_line) continue;
      const std::string& given = rows[i]->cells[c];
      const std::string& expected = program[i][column];
      if (!cell_agrees(column, given, expected)) {
        return Difference{Difference::Kind::cell, program[i][tsv_step],
                          std::string(tsv_column_names[column]), with_controls_shown(given),
                          expected};
      }
    }
  }
  return std::nullopt;
}

}  // namespace

TraceCheck check_trace(std::string_view table) {
  TableReader reader;
  TraceCheck check;
  if ((check.fault = reader.read(table))) return check;
  const LearnerTable& learner = reader.table();
  const auto cell_of = [&learner](const LearnerTable::Row& row, TsvColumn column) {
    return row.cells[static_cast<std::size_t>(
        std::find(learner.columns.begin(), learner.columns.end(), column) -
        learner.columns.begin())];
  };
  // The rows of each line, in the order the lines first come.
  std::vector<std::pair<std::string, std::vector<const LearnerTable::Row*>>> lines;
  for (const LearnerTable::Row& row : learner.rows) {
    const std::string& number = cell_of(row, tsv_line);
    auto found = std::find_if(lines.begin(), lines.end(),
                              [&number](const auto& line) { return line.first == number; });
    if (found == lines.end()) found = lines.insert(lines.end(), {number, {}});
    found->second.push_back(&row);
  }
  for (const auto& [number, rows] : lines) {
    const auto first = std::find_if(rows.begin(), rows.end(), [&cell_of](const auto* row) {
      return cell_of(*row, tsv_step) == "0";
    });
    std::optional<std::string> line;
    if (first != rows.end()) line = bytes_of_shown(cell_of(**first, tsv_read));
    if (!line) {
      check.fault =
          TableFault{rows.front()->line, 1,
                     fill(message("line %s has no row 0 that gives its expression"), number)};
      return check;
    }
    line->resize(std::min(std::min(line->size(), line->find('\0')), most_line_bytes));
    std::size_t numbered = 0;  // digits alone, by the reader; too many for a number: 0
    (void)std::from_chars(number.data(), number.data() + number.size(), numbered);
    check.lines.push_back(
        CheckedLine{number, shown_bytes(*line),
                    first_difference(learner, rows, program_rows(*line, numbered))});
  }
  return check;
}

namespace {

// Returns what `line` of a check says.
std::string said_of(const CheckedLine& line) {
  if (!line.difference) {
    return fill(message("line %1$s, %2$s: every step agrees"), {line.number, line.line});
  }
  const Difference& d = *line.difference;
  switch (d.kind) {
    case Difference::Kind::missing_row:
      return fill(message("line %1$s, %2$s: step %3$s is missing (the program takes %4$s steps)"),
                  {line.number, line.line, d.step, d.expected});
    case Difference::Kind::extra_row:
      return fill(message("line %1$s, %2$s: step %3$s is a row too many (the program takes %4$s "
                          "steps)"),
                  {line.number, line.line, d.step, d.expected});
    case Difference::Kind::cell: break;
  }
  if (d.given.empty()) {
    return fill(message("line %1$s, %2$s: step %3$s, %4$s: empty where the program has '%5$s'"),
                {line.number, line.line, d.step, d.column, d.expected});
  }
  if (d.expected.empty()) {
    return fill(message("line %1$s, %2$s: step %3$s, %4$s: '%5$s' where the program has nothing"),
                {line.number, line.line, d.step, d.column, d.given});
  }
  return fill(message("line %1$s, %2$s: step %3$s, %4$s: '%5$s' where the program has '%6$s'"),
              {line.number, line.line, d.step, d.column, d.given, d.expected});
}

}  // namespace

std::vector<std::string> check_report(const TraceCheck& check) {
  std::vector<std::string> report;
  if (check.fault) return report;
  std::size_t agreeing = 0;
  for (const CheckedLine& line : check.lines) {
    report.push_back(said_of(line));
    if (!line.difference) ++agreeing;
  }
  report.push_back(fill(message("%1$s of %2$s lines agree"),
                        {std::to_string(agreeing), std::to_string(check.lines.size())}));
  return report;
}

bool all_agree(const TraceCheck& check) {
  return !check.fault && std::all_of(check.lines.begin(), check.lines.end(),
                                     [](const CheckedLine& line) { return !line.difference; });
}

}  // namespace orvane
