// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/trace.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "console/display_width.h"
#include "console/messages.h"
#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"

namespace orvane {
namespace {

constexpr std::size_t gap = 2;          // blanks at least between two columns
constexpr std::size_t answer_rows = 5;  // the longest answer and the pause, below the table

// The view covers the by-value parameter itself, which is enough because shown_bytes returns a
// string of its own before the parameter goes away.
std::string shown_char(char c) { return shown_bytes(std::string_view(&c, 1)); }

// Returns the operator stack, bottom to top, the marker first.
std::string operator_stack() {
  std::string stack;
  operators_view().for_each([&stack](char op) { stack += op; });
  return stack;
}

// Returns the operand stack, bottom to top, one blank between two values.
std::string operand_stack() {
  std::string stack;
  operands_view().for_each([&stack](double value) {
    if (!stack.empty()) stack += ' ';
    stack += shown_value(value);
  });
  return stack;
}

// Returns the line from the scan position up to its first "#", included.
std::string rest_of_line() {
  const std::string_view rest(scan_position());
  const std::size_t terminator = rest.find('#');
  // What follows the terminator is dropped, so "3+4#xyz" gives "3+4#"; a line without "#" is given
  // whole. Control and non-ASCII bytes come out escaped, so the cell stays on one row.
  return shown_bytes(terminator == std::string_view::npos ? rest : rest.substr(0, terminator + 1));
}

// Returns "7-2=5": an operation the evaluator applied and its value.
std::string operation(const Operation& applied, bool with_value) {
  std::string text = shown_value(applied.left) + applied.op + shown_value(applied.right);
  // A division by zero is formatted without this part, as it has no value to show: "7/0", not
  // "7/0=...".
  if (with_value) text += "=" + shown_value(applied.value);
  return text;
}

// Says what a step did, in the learner's words. Where one of the evaluator's
// rules decides whatever the entry says, the action names the rule.
std::string action_of(const Step& step) {
  using A = Step::Action;
  // There is no default case; a value outside the listed ones falls through to the empty string
  // below.
  switch (step.action) {
    case A::literal: return fill(message("push the literal %1$s"), {shown_value(step.value)});
    case A::stack: return fill(message("push %1$s"), {shown_char(step.incoming)});
    case A::stack_open: return message("push ( : an opening parenthesis is always stacked");
    case A::remove_pair: return message("remove the pair ( )");
    case A::apply: return fill(message("apply %1$s"), {operation(step.operation, true)});
    case A::result:
      return fill(message("the terminator meets the marker: the result is %1$s"),
                  {shown_value(step.value)});
    case A::divide_by_zero:
      return fill(message("apply %1$s: division by zero"), {operation(step.operation, false)});
    case A::missing_operands:
      return fill(message("%1$s lacks one of its two operands: not a valid expression"),
                  {shown_char(step.operation.op)});
    case A::open_at_end:
      return message(
          "the terminator meets an open ( : unbalanced parentheses (a rule of its own, "
          "whatever the entry)");
    case A::unmatched_close:
      return message("the terminator meets a ) that no ( opened: unbalanced parentheses");
    case A::values_at_end:
      // Too few and too many values are told apart here: zero gets a sentence of its own, any
      // other count is quoted in the message.
      if (step.count == 0) {
        return message("the terminator meets the marker with no value: not a valid expression");
      }
      return fill(message("the terminator meets the marker with %1$s values, not one: not a "
                          "valid expression"),
                  {std::to_string(step.count)});
    case A::no_terminator: return message("the line ends before a terminator #: no terminator");
  }
  return {};
}

// Names the pair the syntax check refused: `earlier` right before `later`.
std::string neighbourhood_of(Neighbourhood why, char earlier, char later) {
  using N = Neighbourhood;
  // Each case passes on only the characters its sentence quotes. Fixed ones such as "(" are part
  // of the message text.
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
      // The placeholders are numbered, so the sentence can name the later operator first although
      // the arguments are given in the order of the line.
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

// The order of these cells must match the rows built in Trace::step and the indices rest_column
// and action_column, which lay_out uses to pick the column to cut and the one left unpadded.
Trace::Row header_row() {
  return {message("Step"),  message("Operators"), message("Operands"), message("Rest of the line"),
          message("Entry"), message("Action")};
}

void trim_right(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

std::string shown_bytes(std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string shown;
  for (const char c : bytes) {
    // Where char is signed, a byte above 0x7f would be negative and the shift below would index
    // before the start of hex; as unsigned char, 0xa3 picks hex[10] and hex[3] and is shown as
    // \xa3.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else if (c == '\t') {
      shown += "\\t";
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else {
      shown.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 0xf]);
    }
  }
  return shown;
}

std::string shown_value(double value) {
  // NaN is handled first so that its sign, or a library's own spelling of it, does not reach the
  // table.
  if (std::isnan(value)) return "nan";
  char text[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same double, 0.1
  // as "0.1". That takes at most 24 characters, so the buffer suffices and the error code need not
  // be looked at.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return {text, end};
}

std::string cut_mark(const Encoding& output) { return output.holds("\u2026") ? "\u2026" : "..."; }

// Counts the window rows the text takes once long lines wrap. The column count must not be zero,
// as it is a divisor. Empty text takes no rows, and a final line feed adds none.
std::size_t rows_of(std::string_view text, std::size_t columns, AmbiguousWidth ambiguous) {
  std::size_t rows = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t feed = text.find('\n', start);
    const std::size_t end = feed == std::string_view::npos ? text.size() : feed;
    const std::size_t width = display_width(text.substr(start, end - start), ambiguous);
    // The division rounds up: with 80 columns a line of 80 gives 159 / 80 = 1 row and one of 81
    // gives 160 / 80 = 2. An empty line between line feeds still takes a row.
    rows += width == 0 ? 1 : (width + columns - 1) / columns;
    start = end + 1;
  }
  return rows;
}

Trace::Trace(std::string ellipsis, AmbiguousWidth ambiguous)
    : ellipsis_(std::move(ellipsis)), ambiguous_(ambiguous) {}

// Passes this object to evaluate_line, then builds text from what the callbacks collected: the
// refusal if there is one, else the table. Rows and refusal are cleared first, so one Trace can
// serve many lines.
TraceText Trace::evaluate(std::optional<std::size_t> columns) {
  rows_.clear();
  refusal_.clear();
  evaluate_line(*this);
  // A refusal has no table, hence no header index. Returning here also leaves the legend
  // unwritten, so it comes with the first line that does get a table.
  if (!refusal_.empty()) return {refusal_, TraceText::npos};
  TraceText text;
  if (!legend_written_) {
    legend_written_ = true;
    text.lines.emplace_back(message(
        "Entry: the table's row is the incoming character, its column the top of the operator "
        "stack; > stacks the incoming character, < reduces the top first, = removes a pair or "
        "ends the line, E is a ) that no ( opened (most course notes read their table the "
        "other way round)."));
  }
  // Taken before the table is appended, so it is the index of the header row: 1 when the legend
  // precedes it, otherwise 0. write_trace uses it to repeat the header.
  text.header = text.lines.size();
  for (std::string& line : lay_out(columns)) text.lines.push_back(std::move(line));
  return text;
}

// The line and a caret under the refused character, as the line is shown.
void Trace::refused(const char* at, Neighbourhood why) {
  const char* const line = evaluated_line();
  const std::size_t column = static_cast<std::size_t>(at - line);
  // The offset counts from 0 and the message from 1. For "3(4)#" refused at "(", the offset is 1
  // and the message says column 2. The character before is read as well, so the refused one must
  // not be the first of the line.
  refusal_.push_back(fill(message("The syntax check refuses column %1$s: %2$s."),
                          {std::to_string(column + 1), neighbourhood_of(why, at[-1], *at)}));
  refusal_.push_back("  " + shown_bytes(line));
  // The caret is placed by the escaped length of what precedes it, plus the two blanks of indent:
  // a tab before the refused character is shown as \t and moves the caret by two.
  refusal_.push_back(std::string(2 + shown_bytes(std::string_view(line, column)).size(), ' ') +
                     "^");
}

void Trace::note_stacks() {
  operators_ = operator_stack();
  operands_ = operand_stack();
}

// Takes the snapshot that the first row will show; without it that row would have whatever stacks
// an earlier line left behind.
void Trace::scan_begins() { note_stacks(); }

// A row shows the stacks as the step found them, and the line from where it
// read.
void Trace::step(const Step& step) {
  // The stack texts were noted before this step, and moving them out is fine because note_stacks
  // refills both right after. An entry of '\0' leaves the cell empty.
  rows_.push_back(Row{
      std::to_string(rows_.size() + 1), std::move(operators_), std::move(operands_), rest_of_line(),
      step.entry == '\0' ? std::string() : std::string(1, step.entry), action_of(step)});
  // The stacks now hold the outcome of this step, which is what the next step finds: after the
  // literal 7 is pushed, this row lacks it and the next one shows it.
  note_stacks();
}

// Each column starts where its header starts, with at least two blanks after
// the one before; on a window too narrow, the rest of the line is cut first,
// then any line still too wide.
std::vector<std::string> Trace::lay_out(std::optional<std::size_t> columns) const {
  const Row header = header_row();
  std::array<std::size_t, column_count> widths{};
  const auto measure = [&widths, this](const Row& row) {
    for (std::size_t c = 0; c < column_count; ++c) {
      widths[c] = std::max(widths[c], display_width(row[c], ambiguous_));
    }
  };
  measure(header);
  for (const Row& row : rows_) measure(row);
  std::size_t widest = widths[action_column];  // the last column is not padded
  // This sum relies on action_column being the last column; each column before it brings its own
  // gap.
  for (std::size_t c = 0; c < action_column; ++c) widest += widths[c] + gap;

  if (columns && widest > *columns) {
    const std::size_t over = widest - *columns;
    const std::size_t least = display_width(ellipsis_, ambiguous_);
    // With a width of 30, 10 columns too many and a mark of 1, the column shrinks to 20; with 30
    // too many it stops at 1. Comparing against the sum keeps the unsigned subtraction from
    // wrapping, and the floor leaves room for the mark.
    widths[rest_column] = widths[rest_column] > over + least ? widths[rest_column] - over : least;
  }
  std::vector<std::string> lines;
  const auto lay = [&](const Row& row) {
    std::string line;
    for (std::size_t c = 0; c < column_count; ++c) {
      std::string cell = row[c];
      if (c == rest_column && display_width(cell, ambiguous_) > widths[rest_column])
        cell = cut(cell, widths[rest_column]);
      line += cell;
      // The subtraction cannot wrap: every width is the maximum over its cells, except for a
      // narrowed rest column, whose longer cells were cut just above.
      if (c + 1 < column_count) line.append(widths[c] - display_width(cell, ambiguous_) + gap, ' ');
    }
    trim_right(line);
    if (columns && display_width(line, ambiguous_) > *columns) line = cut(line, *columns);
    lines.push_back(std::move(line));
  };
  lay(header);
  for (const Row& row : rows_) lay(row);
  return lines;
}

// Cuts `text` to `width` columns, its end marked by the ellipsis.
std::string Trace::cut(std::string_view text, std::size_t width) const {
  const std::size_t mark = display_width(ellipsis_, ambiguous_);
  // The mark counts towards the width: 20 columns with "..." leave 17 for text. If the width is no
  // more than the mark, the mark stands alone.
  const std::size_t room = width > mark ? width - mark : 0;
  return std::string(text.substr(0, prefix_within(text, room, ambiguous_))) + ellipsis_;
}

// A windowful ends one row above the bottom, for the line that asks for a
// key; the last one keeps a row of the table with the answer below it.
void write_trace(Terminal& terminal, const TraceText& trace, bool paged,
                 std::string_view shown_above, AmbiguousWidth ambiguous) {
  const std::optional<WindowSize> window = paged ? terminal.window_size() : std::nullopt;
  const auto write = [&](const std::string& line) { terminal.write_utf8(line + "\n"); };
  if (!window) {
    for (const std::string& line : trace.lines) write(line);
    return;
  }
  const auto rows = [&](const std::string& line) {
    // rows_of gives 0 for an empty line, but its line feed still uses a row.
    return std::max<std::size_t>(1, rows_of(line, window->columns, ambiguous));
  };
  std::size_t rows_left = 0;
  for (const std::string& line : trace.lines) rows_left += rows(line);
  // The text above was already encoded for the terminal, so it is decoded before its width is
  // measured. From the second page on, used counts the repeated header instead.
  std::size_t used = rows_of(terminal.encoding().decode(shown_above), window->columns, ambiguous);
  for (std::size_t at = 0; at < trace.lines.size();) {
    // In a window of 25 lines with 3 used, 17 remaining rows just fit, as 3 + 17 + 5 = 25; with 18
    // another pause is needed.
    if (used + rows_left + answer_rows <= window->lines) {
      for (; at < trace.lines.size(); ++at) write(trace.lines[at]);
      return;
    }
    const std::size_t page_start = at;
    // One row is kept for the key prompt. The first line of a page is written even if it is taller
    // than the room, so each page makes progress and the outer loop ends.
    for (std::size_t room = window->lines > used + 1 ? window->lines - used - 1 : 1;
         at < trace.lines.size() && (at == page_start || rows(trace.lines[at]) <= room);) {
      // Holding the last line back gives the final page a table row above the answer. If it is
      // also the first line of this page it is written, since waiting again would gain nothing.
      if (at + 1 == trace.lines.size() && at > page_start) break;  // the last row goes on
      // A first line taller than the room would otherwise wrap the unsigned count round to a huge
      // one.
      room -= std::min(room, rows(trace.lines[at]));
      rows_left -= rows(trace.lines[at]);
      write(trace.lines[at++]);
    }
    terminal.wait_for_more(message("Press any key to see more . . ."));
    used = 0;
    // The header is repeated only if it has been written already and lines remain. If the legend
    // filled the page, at equals the header's index and the header comes in its normal turn. The
    // repeat counts in used, not in rows_left.
    if (at < trace.lines.size() && trace.header != TraceText::npos && at > trace.header) {
      write(trace.lines[trace.header]);
      used = rows(trace.lines[trace.header]);
    }
  }
}

void trace_line(Terminal& terminal, Trace& trace, bool paged, std::string_view shown_above) {
  // The window's width shapes the table even when paging is off; without a window size nothing is
  // cut.
  const std::optional<WindowSize> window = terminal.window_size();
  const TraceText text = trace.evaluate(window ? std::optional(window->columns) : std::nullopt);
  write_trace(terminal, text, paged, shown_above, trace.ambiguous());
}

}  // namespace orvane
