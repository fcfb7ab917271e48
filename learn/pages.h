// SPDX-License-Identifier: GPL-3.0-or-later
// A trace taller than the window, a windowful at a time: where each
// windowful ends, and the "more" line between them.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "learn/trace.h"
#include "learn/trace_layout.h"
#include "text/window_size.h"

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

// Returns the block that line `line` is in, and the line after that block.
std::pair<std::size_t, std::size_t> block_at(const PageShape& shape, std::size_t line);

// A trace laid out for one window size, with its shape.
struct LaidOut {
  TraceText text;
  PageShape shape;
};

// Returns `table` laid out for `window`, with `below` rows of what follows it.
LaidOut laid_out_for(const TraceTable& table, const TraceStyle& style, const WindowSize& window,
                     std::size_t below);

// Returns the "more" line in whole words, one row short of the window's
// width: the longest of its forms that fits, the shortest cut where none does.
std::string more_line(std::size_t columns, const TraceStyle& style);

}  // namespace orvane
