// SPDX-License-Identifier: GPL-3.0-or-later
// The --trace option: the table of a line's evaluation, one row for each step
// the evaluator takes, with the state before it and what it did; for a line
// the syntax check refuses, the column it refused, with a caret under it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"
#include "engine/step_observer.h"

namespace orvane {

// A trace's text, each line without its line feed, in UTF-8.
struct TraceText {
  std::vector<std::string> lines;
  std::size_t header = npos;  // the table's header line, repeated atop each windowful
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

class Trace final : public StepObserver {
 public:
  // The columns of a row, in the order they are shown.
  enum Column : std::size_t {
    number_column,
    operator_column,
    operand_column,
    rest_column,
    entry_column,
    action_column,
    column_count
  };
  using Row = std::array<std::string, column_count>;

  // Lays a table out with `ellipsis` marking a cut cell (cut_mark), for a
  // console that draws the ambiguous characters as `ambiguous` says.
  Trace(std::string ellipsis, AmbiguousWidth ambiguous);

  // Evaluates the line at g_input as evaluate_line() does and returns its
  // trace: the legend before the run's first table, the header and a row for
  // every step; or the syntax check's refusal, the line and a caret. With
  // `columns`, no line is wider: the rest-of-line column is cut first.
  TraceText evaluate(std::optional<std::size_t> columns);

  void refused(const char* at, Neighbourhood why) override;
  void scan_begins() override;
  void step(const Step& step) override;

  // Returns how the console draws the ambiguous characters.
  AmbiguousWidth ambiguous() const { return ambiguous_; }

 private:
  std::vector<std::string> lay_out(std::optional<std::size_t> columns) const;
  std::string cut(std::string_view text, std::size_t width) const;

  // Reads the stacks as the next step finds them.
  void note_stacks();

  std::string ellipsis_;
  AmbiguousWidth ambiguous_;
  bool legend_written_ = false;
  std::vector<Row> rows_;
  std::string operators_;  // the stacks as the next step finds them
  std::string operands_;
  std::vector<std::string> refusal_;
};

// Returns the mark of a cut cell on a console of `output`'s encoding: "…"
// where it can hold it, "..." elsewhere.
std::string cut_mark(const Encoding& output);

// Returns the bytes as the trace shows them: printable ASCII as it is, every
// other byte as a visible escape (\t, \r, \n, \xHH), the same on every
// platform and in every encoding.
std::string shown_bytes(std::string_view bytes);

// Returns the shortest decimal text that reads back as `value`; inf, -inf and
// nan as the answer shows them.
std::string shown_value(double value);

// Returns how many rows of a window `columns` wide the lines of UTF-8 `text`
// take.
std::size_t rows_of(std::string_view text, std::size_t columns, AmbiguousWidth ambiguous);

// Writes `trace` on `terminal`, in its encoding. With `paged`, on a window too
// short for it, stops after each windowful with a line that says a key shows
// more; the first windowful starts below `shown_above`, what the screen shows
// already, in the console's encoding.
void write_trace(Terminal& terminal, const TraceText& trace, bool paged,
                 std::string_view shown_above, AmbiguousWidth ambiguous);

// Evaluates the line at g_input with `trace` and writes its table on
// `terminal`, cut to the window's width on a terminal; `paged` and
// `shown_above` as for write_trace.
void trace_line(Terminal& terminal, Trace& trace, bool paged, std::string_view shown_above);

}  // namespace orvane
