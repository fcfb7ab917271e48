// SPDX-License-Identifier: GPL-3.0-or-later
// The --trace option: the table of a line's recorded evaluation, one row for
// each step the evaluator takes, with the state before it and what it did;
// for a line the syntax check refuses, the column it refused, with a caret
// under it. The table's layout on a page or a window is trace_layout's.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/step_observer.h"
#include "learn/recording.h"
#include "text/shown.h"

namespace orvane {

// The columns of a row, in the order they are shown.
enum TraceColumn : std::size_t {
  number_column,
  operator_column,
  operand_column,
  rest_column,
  entry_column,
  action_column,
  trace_column_count
};
using TraceRow = std::array<std::string, trace_column_count>;

// What the trace of one line says, before it is laid out; UTF-8.
struct TraceTable {
  std::string note;            // before all: that full-width forms were read as ASCII
  std::string legend;          // before the run's first table only
  std::vector<TraceRow> rows;  // a row a step
  // A refusal instead of rows: its sentence, the line as shown, and the
  // column of that shown line the caret stands under.
  std::string refusal;
  std::string refused_line;
  std::size_t caret_column = 0;

  bool refused() const { return !refusal.empty(); }
};

// Returns the table of `recording`: a row for every step, with the stacks
// as the step found them, the line from where it read, the entry and the
// action; or the syntax check's refusal. The legend is the caller's to add.
TraceTable trace_table(const Recording& recording);

// Makes the same table in `table`, in the room its rows have.
void trace_table(const Recording& recording, TraceTable& table);

// Returns the legend that comes before a table: which moment a row shows,
// how the entry is read, and what surprises in this table.
std::string trace_legend();

// Returns the sentence `first` followed by `second`, as its language puts
// one sentence after another: a blank after one that ends in ASCII, none
// after a full-width mark.
std::string sentence_after(const std::string& first, const std::string& second);

// Returns the sentence that says how the table groups a chain of one
// precedence, pair by pair: which pairs it stacks and which it reduces
// first, with an example of each.
std::string grouping_sentence();

// Returns the bytes of `line` in [from, at) that the evaluator skips, blanks
// and tabs aside, as shown_bytes shows them.
std::string skipped_between(std::string_view line, std::size_t from, std::size_t at);

// Returns where the bytes `step`, read at `at`, ends: past a literal's last
// digit, past an operator.
std::size_t read_end(std::string_view line, std::size_t at, const Step& step);

// Returns `action`, and what was skipped before its step where anything was:
// "push the literal 4; skipped $".
std::string with_skipped(std::string action, const std::string& skipped);

// Returns the table of a refused line: the refusal's sentence, the line as
// shown and the caret's column.
TraceTable refusal_table(std::string_view line, std::size_t at, Neighbourhood why);

// Returns the sentence that says where and why the syntax check refused
// `line`: at byte `at`, the later character of the pair, for `why`.
std::string refusal_sentence(std::string_view line, std::size_t at, Neighbourhood why);

// Returns the header of the table's columns, translated.
TraceRow trace_header();

}  // namespace orvane
