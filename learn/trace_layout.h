// SPDX-License-Identifier: GPL-3.0-or-later
// A trace's table laid out in lines: off a terminal each row on one line,
// nothing cut or wrapped; on a terminal fitted to its window, so that the
// data columns stay whole while they fit and the action gives way.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "learn/trace.h"
#include "text/display_width.h"
#include "text/encoding.h"

namespace orvane {

// How a console draws a table: the mark of a cut cell and the width of the
// ambiguous characters.
struct TraceStyle {
  std::string ellipsis;  // "…" where the console can show it, "..." elsewhere
  AmbiguousWidth ambiguous = AmbiguousWidth::narrow;
};

// Returns the style of a console of `output`'s encoding; the fallback of the
// mark is chosen here, before any layout, so that its width is counted.
TraceStyle trace_style(const Encoding& output);

// A table's lines, in blocks that a page keeps together where it can: the
// legend, the header, each row with the lines of its action, the refusal.
// UTF-8, each line without its line feed.
struct TraceText {
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::vector<std::string> lines;       // every line, block after block
  std::vector<std::size_t> block_ends;  // the line after each block
  std::size_t header = npos;            // the header's block, repeated atop each windowful

  std::size_t block_count() const { return block_ends.size(); }
  std::size_t block_start(std::size_t block) const {
    return block == 0 ? 0 : block_ends[block - 1];
  }
  // Returns the lines of `block`.
  std::span<const std::string> block(std::size_t block) const {
    return std::span(lines).subspan(block_start(block), block_ends[block] - block_start(block));
  }
  // Ends the block that the lines added since the last one make.
  void end_block() { block_ends.push_back(lines.size()); }
};

// Lays `table` out. Without `columns`, each row is one line. With `columns`
// no line is wider: the columns are two blanks apart (one where that makes
// them fit); the action wraps at word boundaries in its column, or goes on
// lines of its own under the row, indented, where its column would be
// narrower than 20; only data columns wider than the window together are cut,
// the rest of the line first, then the stacks from their bottom; the legend
// and the refusal's sentence wrap at word boundaries, the refused line at the
// edge with the caret under its part.
TraceText lay_out(const TraceTable& table, std::optional<std::size_t> columns,
                  const TraceStyle& style);

// Appends the lines of lay_out(table, std::nullopt, style) to `text`, each
// with its line feed, made in place: the table off a terminal.
void append_laid_out(std::string& text, const TraceTable& table, const TraceStyle& style);

}  // namespace orvane
