// SPDX-License-Identifier: GPL-3.0-or-later
// A trace table a learner filled in, held against the program's own: the
// tab-separated form of the steps (a template made with --blank, or the whole
// table written by hand), as a spreadsheet or an editor saves it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// What makes a file no such table: where (from 1) and what, translated.
struct TableFault {
  std::size_t line = 0;
  std::size_t column = 0;
  std::string what;
};

// The first place where a learner's line parts from the program's.
struct Difference {
  enum class Kind : std::uint8_t {
    cell,         // a cell holds something else, or is empty
    missing_row,  // the program has a step more
    extra_row,    // the learner has a row the program has not
  };
  Kind kind = Kind::cell;
  std::string step;      // the step's number
  std::string column;    // with cell: the column's name
  std::string given;     // with cell: the learner's cell, its control bytes escaped
  std::string expected;  // with cell: the program's cell; with the rows: its steps
};

// One line of the table, as the learner numbered it.
struct CheckedLine {
  std::string number;
  std::string line;  // as shown
  std::optional<Difference> difference;
};

struct TraceCheck {
  std::vector<CheckedLine> lines;
  std::optional<TableFault> fault;  // in place of the lines
};

// Reads `table` and holds each of its lines against the program's steps for
// the line its row 0 gives. Cells are separated by tabs, by "|" (a first and
// a last one as in a Markdown table), or by runs of two or more blanks, by
// what separates the header's; a cell may be quoted as a spreadsheet saves it
// ("a ""b""", or a leading '). Lines that begin with "#" and blank lines are
// passed over. A value agrees where it reads as the same double or rounds to
// the same four decimals; an action where it is the program's word, its
// Chinese name, or its symbol (> < = for what the table decides, ! for a
// verdict); the other cells where they are the same, blanks aside. An empty
// cell where the program has something is a difference.
TraceCheck check_trace(std::string_view table);

// Returns what the check says, translated, a line each: for each line that it
// agrees, or its first difference and what the program has there; then how
// many lines agree. Nothing for a fault.
std::vector<std::string> check_report(const TraceCheck& check);

// Returns true where every line agrees.
bool all_agree(const TraceCheck& check);

}  // namespace orvane
