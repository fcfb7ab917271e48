// SPDX-License-Identifier: GPL-3.0-or-later
// A trace taller than the window shown a windowful at a time, with the
// "more" line between windowfuls.
#pragma once

#include <string_view>

#include "learn/trace.h"
#include "learn/trace_layout.h"
#include "terminal/terminal.h"

namespace orvane {

// Writes `table` on `terminal`, laid out for its window, a windowful at a
// time below `above` (what the screen shows already) and leaving room for
// `below` (what follows: the answer and the pause), both UTF-8. At the "more" line Space or any
// other key shows the next windowful, Enter one more row, q or Esc (or the end of input) skips to
// what follows; a new window size lays the rest out again, from the windowful it came in, with the
// header. Returns true when it asked for a key.
bool page_trace(Terminal& terminal, const TraceTable& table, const TraceStyle& style,
                std::string_view above, std::string_view below);

}  // namespace orvane
