// SPDX-License-Identifier: GPL-3.0-or-later
// The steps as data, for programs: a line's recording as one JSON object (a
// line of JSON Lines), or as rows of tab-separated values, in the format
// orvane-trace/1 that docs/trace-format.md describes. Keys and words are
// fixed English whatever the locale, the texts UTF-8, the values the
// shortest decimals that read back as the same doubles: the same bytes in
// every locale and on every platform.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/eval_state.h"
#include "learn/recording.h"

namespace orvane {

inline constexpr std::string_view trace_format = "orvane-trace/1";

// The forms of a trace: the table for the eye, or one of the data forms.
enum class TraceForm : std::uint8_t { table, json, tsv };

// Appends `text` (UTF-8) to `json` as a JSON string: quotes, the backslash
// and the control characters escaped.
void append_json_string(std::string& json, std::string_view text);

// Returns `bytes` as lower-case hexadecimal digits, two a byte.
std::string hex_of(std::string_view bytes);

// Returns the fixed word for how a line's evaluation ended: "value",
// "division_by_zero", "unbalanced", "invalid" or "no_terminator".
std::string_view outcome_name(Outcome outcome);

// Returns `recording`, line `number` of the input, as one JSON object and
// its line feed; `answer` is the answer's text (UTF-8).
std::string trace_json(const Recording& recording, std::size_t number, std::string_view answer);

// Appends trace_json(recording, number, answer) to `json`.
void append_trace_json(std::string& json, const Recording& recording, std::size_t number,
                       std::string_view answer);

// The columns of the tab-separated form, in their order.
enum TsvColumn : std::uint8_t {
  tsv_line,
  tsv_step,
  tsv_column,
  tsv_read,
  tsv_skipped,
  tsv_entry,
  tsv_rule,
  tsv_action,
  tsv_left,
  tsv_op,
  tsv_right,
  tsv_value,
  tsv_operators,
  tsv_operands,
  tsv_column_count
};
inline constexpr std::array<std::string_view, tsv_column_count> tsv_column_names{
    "line",   "step", "column", "read",  "skipped", "entry",     "rule",
    "action", "left", "op",     "right", "value",   "operators", "operands"};

// The columns a template leaves blank, a bit a column.
using TsvBlanks = std::bitset<tsv_column_count>;

// Returns the rows' header line of the tab-separated form, after the line
// that names the format.
std::string trace_tsv_header();

// Returns `recording`, line `number` of the input, as rows of the
// tab-separated form: step 0 with the line and the stacks it starts with
// (or the refusal), then a row a step with the stacks after it. The steps'
// cells of the `blanks` columns are left empty, for a learner to fill in.
std::string trace_tsv(const Recording& recording, std::size_t number, TsvBlanks blanks = {});

// Appends trace_tsv(recording, number, blanks) to `tsv`.
void append_trace_tsv(std::string& tsv, const Recording& recording, std::size_t number,
                      TsvBlanks blanks = {});

}  // namespace orvane
