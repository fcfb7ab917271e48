// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/trace_layout.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "text/text_wrap.h"

namespace orvane {
namespace {

constexpr std::size_t wide_gap = 2;                  // blanks between two columns
constexpr std::size_t narrow_gap = 1;                // where that makes the data columns fit
constexpr std::size_t least_room = 20;               // an action column narrower goes under its row
constexpr std::size_t action_indent = 4;             // an action under its row
constexpr std::size_t line_indent = 2;               // the refused line and its caret
constexpr std::size_t data_columns = action_column;  // the columns before the action

// A row with the columns each of its cells takes, measured once.
struct MeasuredRow {
  const TraceRow* cells;
  std::array<std::size_t, trace_column_count> widths;
};

MeasuredRow measured(const TraceRow& row, const TraceStyle& style) {
  MeasuredRow measure{&row, {}};
  for (std::size_t c = 0; c < trace_column_count; ++c) {
    measure.widths[c] = display_width(row[c], style.ambiguous);
  }
  return measure;
}

// Where the columns of a table stand.
struct Columns {
  std::array<std::size_t, trace_column_count> widths{};
  std::size_t gap = wide_gap;
  bool action_below = false;    // the action on lines of its own, under its row
  std::size_t action_room = 0;  // the action's columns; 0: as wide as it is
};

std::size_t width_of(const std::string& text, const TraceStyle& style) {
  return display_width(text, style.ambiguous);
}

std::size_t data_width(const Columns& placed) {
  return std::accumulate(placed.widths.begin(), placed.widths.begin() + data_columns,
                         std::size_t{0}) +
         (data_columns - 1) * placed.gap;
}

// Returns the text of `columns` or fewer that ends `text`, its start marked.
std::string cut_start(const std::string& text, std::size_t columns, const TraceStyle& style) {
  const std::size_t mark = width_of(style.ellipsis, style);
  const std::size_t keep = columns > mark ? columns - mark : 0;
  std::size_t from = 0;
  while (from < text.size() &&
         display_width(std::string_view(text).substr(from), style.ambiguous) > keep) {
    from +=
        std::max<std::size_t>(first_utf8_character(std::string_view(text).substr(from)).length, 1);
  }
  return style.ellipsis + text.substr(from);
}

// Returns the text of `columns` or fewer that begins `text`, its end marked.
std::string cut_end(const std::string& text, std::size_t columns, const TraceStyle& style) {
  const std::size_t mark = width_of(style.ellipsis, style);
  const std::size_t keep = columns > mark ? columns - mark : 0;
  return text.substr(0, prefix_within(text, keep, style.ambiguous)) + style.ellipsis;
}

// Returns `text` in `columns`: as it is where it fits, else cut; a stack
// keeps its top (and its header its end, so that the two stay apart: "~tors",
// "~ands"), the rest of the line its start.
std::string fitted(const std::string& text, std::size_t column, std::size_t columns,
                   const TraceStyle& style) {
  if (width_of(text, style) <= columns) return text;
  const bool stack = column == operator_column || column == operand_column;
  return stack ? cut_start(text, columns, style) : cut_end(text, columns, style);
}

// Returns a header word in `columns`: cut as a cell is where the mark and a
// character fit, else its first characters alone.
std::string fitted_header(const std::string& word, std::size_t column, std::size_t columns,
                          const TraceStyle& style) {
  if (columns > width_of(style.ellipsis, style)) return fitted(word, column, columns, style);
  return word.substr(0, prefix_within(word, columns, style.ambiguous));
}

// Narrows the header's words until the columns fit `window`, a column at a
// time, the one whose word is the most wider than its data first, each down
// to its data: a header word never cuts data that would fit.
void narrow_headers_to(Columns& placed, const std::array<std::size_t, trace_column_count>& data,
                       std::size_t window) {
  while (data_width(placed) > window) {
    std::size_t widest = 0;
    std::size_t over = 0;
    for (std::size_t c = 0; c < data_columns; ++c) {
      if (placed.widths[c] > data[c] && placed.widths[c] - data[c] > over) {
        over = placed.widths[c] - data[c];
        widest = c;
      }
    }
    if (over == 0) return;  // every column as narrow as its data
    --placed.widths[widest];
  }
}

// Narrows the data columns until they fit `window`, a column at a time, the
// widest first (the rest of the line, then the stacks, where they are as
// wide), each down to its mark and one character.
void narrow_to(Columns& placed, std::size_t window, const TraceStyle& style) {
  const std::size_t least = width_of(style.ellipsis, style) + 1;
  constexpr std::array<TraceColumn, data_columns> order{
      rest_column, operand_column, operator_column, number_column, entry_column};
  while (data_width(placed) > window) {
    TraceColumn widest = order[0];
    for (const TraceColumn column : order) {
      if (placed.widths[column] > placed.widths[widest]) widest = column;
    }
    if (placed.widths[widest] <= least) return;  // as narrow as it goes
    --placed.widths[widest];
  }
}

// Places the columns of `rows` (the header first) for `columns` (none: as
// wide as they are).
Columns place(const std::vector<MeasuredRow>& rows, std::optional<std::size_t> columns,
              const TraceStyle& style) {
  Columns placed;
  std::array<std::size_t, trace_column_count> data{};  // the widths without the header
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t c = 0; c < trace_column_count; ++c) {
      placed.widths[c] = std::max(placed.widths[c], rows[i].widths[c]);
      if (i > 0) data[c] = std::max(data[c], rows[i].widths[c]);
    }
  }
  if (!columns) return placed;
  const std::size_t window = *columns;
  if (data_width(placed) > window) placed.gap = narrow_gap;
  if (data_width(placed) > window) narrow_headers_to(placed, data, window);
  if (data_width(placed) > window) narrow_to(placed, window, style);
  const std::size_t action_at = data_width(placed) + placed.gap;
  const std::size_t room = window > action_at ? window - action_at : 0;
  if (placed.widths[action_column] > room) {
    placed.action_below = room < least_room;
    placed.action_room = placed.action_below
                             ? std::max<std::size_t>(window, action_indent + 1) - action_indent
                             : room;
  }
  return placed;
}

void trim_right(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

// Lays out one row (or the header) as a block of `text`: its data cells,
// then the action in its column, wrapped there, or under the row.
void add_row(TraceText& text, const MeasuredRow& row, const Columns& placed, bool header,
             const TraceStyle& style) {
  const TraceRow& cells = *row.cells;
  std::string line;
  line.reserve(128);
  for (std::size_t c = 0; c < data_columns; ++c) {
    std::size_t width = row.widths[c];
    if (width <= placed.widths[c]) {
      line += cells[c];
    } else {
      const std::string cut = header ? fitted_header(cells[c], c, placed.widths[c], style)
                                     : fitted(cells[c], c, placed.widths[c], style);
      width = width_of(cut, style);
      line += cut;
    }
    line.append(placed.widths[c] - std::min(placed.widths[c], width) + placed.gap, ' ');
  }
  const std::string& action = cells[action_column];
  if (placed.action_below) {
    trim_right(line);
    text.lines.push_back(std::move(line));
    if (!header && !action.empty()) {
      for (const std::string& part : wrap_words(action, placed.action_room, style.ambiguous)) {
        text.lines.push_back(std::string(action_indent, ' ') + part);
      }
    }
  } else if (placed.action_room == 0 || row.widths[action_column] <= placed.action_room) {
    line += action;
    trim_right(line);
    text.lines.push_back(std::move(line));
  } else {
    const std::size_t action_at = data_width(placed) + placed.gap;
    const std::vector<std::string> parts = wrap_words(action, placed.action_room, style.ambiguous);
    line += parts[0];
    trim_right(line);
    text.lines.push_back(std::move(line));
    for (std::size_t i = 1; i < parts.size(); ++i) {
      std::string part(action_at, ' ');
      part += parts[i];
      trim_right(part);
      text.lines.push_back(std::move(part));
    }
  }
  text.end_block();
}

// Returns where the part of the shown line `shown` that starts at `from`
// ends: as many whole pieces as fit `part` columns (an escape, \x9f or \\,
// is one piece, never split), at least one.
std::size_t part_end(const std::string& shown, std::size_t from, std::size_t part) {
  std::size_t end = from;
  while (end < shown.size()) {
    std::size_t piece = 1;
    if (shown[end] == '\\' && end + 1 < shown.size()) piece = shown[end + 1] == 'x' ? 4 : 2;
    if (end + piece - from > part && end > from) break;
    end = std::min(shown.size(), end + piece);
  }
  return end;
}

// The refusal: its sentence, then the line as shown and a caret under the
// refused character; on a window, the line in parts of its width, the caret
// under the part that holds it.
std::vector<std::string> refusal_lines(const TraceTable& table, std::optional<std::size_t> columns,
                                       const TraceStyle& style) {
  std::vector<std::string> lines = columns ? wrap_words(table.refusal, *columns, style.ambiguous)
                                           : std::vector<std::string>{table.refusal};
  const std::string& shown = table.refused_line;  // ASCII: one column a byte
  const std::size_t part =
      columns ? std::max<std::size_t>(*columns, line_indent + 1) - line_indent : shown.size();
  const std::string indent(line_indent, ' ');
  for (std::size_t from = 0; from < shown.size();) {
    const std::size_t to = part_end(shown, from, part);
    lines.push_back(indent + shown.substr(from, to - from));
    if (table.caret_column >= from && table.caret_column < to) {
      lines.push_back(indent + std::string(table.caret_column - from, ' ') + "^");
    }
    from = to;
  }
  return lines;
}

}  // namespace

TraceStyle trace_style(const Encoding& output) {
  return {output.holds("\u2026") ? "\u2026" : "...", output.ambiguous};
}

TraceText lay_out(const TraceTable& table, std::optional<std::size_t> columns,
                  const TraceStyle& style) {
  TraceText text;
  if (!table.note.empty()) {
    if (columns) {
      text.lines = wrap_words(table.note, *columns, style.ambiguous);
    } else {
      text.lines.push_back(table.note);
    }
    text.end_block();
  }
  if (table.refused()) {
    for (std::string& line : refusal_lines(table, columns, style)) {
      text.lines.push_back(std::move(line));
    }
    text.end_block();
    return text;
  }
  text.lines.reserve(table.rows.size() + 8);
  if (!table.legend.empty()) {
    if (columns) {
      for (std::string& line : wrap_words(table.legend, *columns, style.ambiguous)) {
        text.lines.push_back(std::move(line));
      }
    } else {
      text.lines.push_back(table.legend);
    }
    text.end_block();
  }
  static const TraceRow header = trace_header();  // the messages are chosen once, at start
  std::vector<MeasuredRow> rows;
  rows.reserve(table.rows.size() + 1);
  rows.push_back(measured(header, style));
  for (const TraceRow& row : table.rows) rows.push_back(measured(row, style));
  const Columns placed = place(rows, columns, style);
  text.header = text.block_count();
  for (std::size_t i = 0; i < rows.size(); ++i) add_row(text, rows[i], placed, i == 0, style);
  return text;
}

// Each row's data cells padded to their column's width, two blanks apart,
// then its action; no line ends in a blank.
void append_laid_out(std::string& text, const TraceTable& table, const TraceStyle& style) {
  const auto add_line = [&text](std::string_view line) { text.append(line).append(1, '\n'); };
  if (!table.note.empty()) add_line(table.note);
  if (table.refused()) {
    for (const std::string& line : refusal_lines(table, std::nullopt, style)) add_line(line);
    return;
  }
  if (!table.legend.empty()) add_line(table.legend);
  static const TraceRow header = trace_header();  // the messages are chosen once, at start
  // The header's words may be translated and are measured; a row's data
  // cells are ASCII (digits, operators, the line's bytes as shown), a column
  // a byte.
  using Widths = std::array<std::size_t, data_columns>;
  Widths header_widths{};
  Widths widths{};
  for (std::size_t c = 0; c < data_columns; ++c) {
    header_widths[c] = display_width(header[c], style.ambiguous);
    widths[c] = header_widths[c];
    for (const TraceRow& row : table.rows) widths[c] = std::max(widths[c], row[c].size());
  }
  // A row's line is made blank, then each cell is copied to its place.
  const auto add_row = [&](const TraceRow& row, const Widths* measured) {
    const auto padding = [&](std::size_t c) {
      return widths[c] - (measured != nullptr ? (*measured)[c] : row[c].size()) + wide_gap;
    };
    std::size_t length = row[action_column].size() + 1;  // and the line feed
    for (std::size_t c = 0; c < data_columns; ++c) length += row[c].size() + padding(c);
    const std::size_t start = text.size();
    text.resize(start + length, ' ');
    char* const line = text.data() + start;
    std::size_t at = 0;
    std::size_t end = 0;  // past the last cell that is not empty
    for (std::size_t c = 0; c <= data_columns; ++c) {
      std::copy(row[c].begin(), row[c].end(), line + at);
      if (!row[c].empty()) end = at + row[c].size();
      if (c < data_columns) at += row[c].size() + padding(c);
    }
    while (end > 0 && line[end - 1] == ' ') --end;  // a cell that ends in a blank
    line[end] = '\n';
    text.resize(start + end + 1);
  };
  add_row(header, &header_widths);
  for (const TraceRow& row : table.rows) add_row(row, nullptr);
}

}  // namespace orvane
