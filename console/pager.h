// SPDX-License-Identifier: GPL-3.0-or-later
// A trace taller than the window, a windowful at a time: where each
// windowful ends (a pure function), and the "more" line between them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/terminal.h"
#include "console/trace.h"
#include "console/trace_layout.h"

namespace orvane {

// A text in blocks of lines, each line one row of the window.
struct PageShape {
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::vector<std::size_t> block_lines;  // the lines of each block, in order
  std::size_t header_block = npos;       // repeated atop a windowful that starts after it
  std::size_t window_lines = 0;          // the rows of the window
  std::size_t below = 0;                 // the rows of what follows the text
};

// One windowful: the lines [first, end), after the header's lines where
// `header`. The last leaves room for what follows the text; every other ends
// with one row for the "more" line.
struct Windowful {
  std::size_t first;
  std::size_t end;
  bool header;
  bool last;
  bool operator==(const Windowful&) const = default;
};

// Returns the windowful that starts at line `first`, `above` rows of the
// window being in use already; with `header`, the header's lines come first
// where `first` is past them. A block is split only where it is taller than
// a windowful of its own; every windowful shows at least one line.
Windowful next_windowful(const PageShape& shape, std::size_t first, std::size_t above, bool header);

// Returns the windowfuls of the whole text, the first below `above` rows, as
// a reader who asks for the next page at every "more" line sees them.
std::vector<Windowful> windowfuls(const PageShape& shape, std::size_t above);

// Writes `table` on `terminal`, laid out for its window, a windowful at a
// time below `above` (what the screen shows already) and leaving room for
// `below` (what follows: the answer and the pause), both in the console's
// encoding. At the "more" line Space or any other key shows the next
// windowful, Enter one more row, q or Esc (or the end of input) skips to what
// follows; a new window size lays the rest out again, from the windowful it
// came in, with the header. Returns true when it asked for a key.
bool page_trace(Terminal& terminal, const TraceTable& table, const TraceStyle& style,
                std::string_view above, std::string_view below);

}  // namespace orvane
