// SPDX-License-Identifier: GPL-3.0-or-later
// The --reductions option: a line rewritten after each operation the
// evaluator applied, from its recording. "3*(7-2)" becomes "= 3*5", then
// "= 15": the operands and operators still stacked, in the line's order, then
// the rest of the line, a lone value's parentheses dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "learn/recording.h"
#include "text/display_width.h"

namespace orvane {

// Returns the line as it stands after step `step` of `recording` (before the
// first step: the line itself, up to its first "#"), without the "= " the
// rewrite puts before it. Only the bytes the evaluator reads are shown: the
// literals and the operator characters; a negative value keeps parentheses
// unless it is the whole line.
std::string line_as_it_stands(const Recording& recording, std::size_t step);

// Returns the line as the stepper's "Now:" shows it at step `step`: after
// the step, as the stacks and the rest of the line then stand, no pair of
// parentheses dropped before the evaluator drops it; at a verdict, the line
// as the verdict found it, the rest of the line included.
std::string line_now(const Recording& recording, std::size_t step);

// Returns the line before the first step of `recording`, up to its first "#".
std::string line_as_typed(const Recording& recording);

// Returns the rewrite of a line: the line itself, then "= " and the line
// after each operation applied, and where a verdict ends it, the verdict in
// words (for a refused line, the refusal's sentence).
std::vector<std::string> rewritten_lines(const Recording& recording);

// Returns a line of the rewrite broken into rows of at most `columns`
// columns between its items, never inside a value: before an operator (not
// the sign of a negative value, nor an exponent's) or at a blank, which the
// break drops; an item wider than `columns` alone is broken at the edge. A
// line in words (a verdict, a refusal) is broken as words are.
std::vector<std::string> rewrite_rows(std::string_view line, std::size_t columns,
                                      AmbiguousWidth ambiguous);

}  // namespace orvane
