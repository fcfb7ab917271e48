// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/pages.h"

#include <algorithm>
#include <numeric>

#include "text/messages.h"
#include "text/text_wrap.h"

namespace orvane {
namespace {

// Cuts a text made of blocks of lines into windowfuls and picks the prompt shown between them.
// laid_out_for lays a trace out for a window's width and notes the block sizes, the header's block
// and the window's height in a PageShape; paging then works from that shape alone. next_windowful
// settles one page from its first line, and windowfuls chains it, starting each page where the one
// before ended until one is marked last. No state is kept between calls.
std::size_t total_lines(const PageShape& shape) {
  return std::accumulate(shape.block_lines.begin(), shape.block_lines.end(), std::size_t{0});
}

}  // namespace

std::pair<std::size_t, std::size_t> block_at(const PageShape& shape, std::size_t line) {
  std::size_t end = 0;
  for (std::size_t block = 0; block < shape.block_lines.size(); ++block) {
    end += shape.block_lines[block];
    if (line < end) return {block, end};
  }
  return {shape.block_lines.size(), end};
}

namespace {

// Returns the line after the header's block; 0 without a header.
std::size_t after_header(const PageShape& shape) {
  if (shape.header_block == PageShape::npos) return 0;
  return std::accumulate(
      shape.block_lines.begin(),
      shape.block_lines.begin() + static_cast<std::ptrdiff_t>(shape.header_block) + 1,
      std::size_t{0});
}

}  // namespace

Windowful next_windowful(const PageShape& shape, std::size_t first, std::size_t above,
                         bool header) {
  const std::size_t total = total_lines(shape);
  if (first >= total) return {total, total, false, true};
  // The header is repeated only on a page that starts behind it; an earlier start would show its
  // lines twice.
  header = header && shape.header_block != PageShape::npos && first >= after_header(shape);
  const std::size_t header_lines = header ? shape.block_lines[shape.header_block] : 0;
  const std::size_t used = above + header_lines;
  const std::size_t lines = shape.window_lines;
  // The last page needs no "more" row but must hold `below` too: with 10 rows, 2 used and 5 lines
  // left, 3 rows below still fit and 4 do not.
  if (used + (total - first) + shape.below <= lines) return {first, total, header, true};
  // One row is the "more" line's; a block starts the next windowful where it
  // fits one of its own, with the header.
  const std::size_t room = lines > used + 1 ? lines - used - 1 : 1;
  const std::size_t fresh_header =
      shape.header_block != PageShape::npos ? shape.block_lines[shape.header_block] : 0;
  const std::size_t fresh_room = lines > fresh_header + 1 ? lines - fresh_header - 1 : 1;
  std::size_t end = first;
  while (end < total) {
    const std::size_t block_end = block_at(shape, end).second;
    // Whole blocks are taken while they fit: with room 6 and blocks of 4 and 4, the page ends
    // after the first.
    if (block_end - first <= room) {
      end = block_end;
      continue;
    }
    // A split stays inside the block, as block_end lies beyond first + room. Since room is at
    // least 1, `end` moves past `first`, which is what lets the loop in windowfuls finish.
    if (end == first || block_end - end > fresh_room) end = first + room;  // split it here
    break;
  }
  return {first, end, header, false};
}

std::vector<Windowful> windowfuls(const PageShape& shape, std::size_t above) {
  std::vector<Windowful> pages{next_windowful(shape, 0, above, false)};
  while (!pages.back().last) pages.push_back(next_windowful(shape, pages.back().end, 0, true));
  return pages;
}

LaidOut laid_out_for(const TraceTable& table, const TraceStyle& style, const WindowSize& window,
                     std::size_t below) {
  LaidOut laid{lay_out(table, window.columns, style), {}};
  for (std::size_t block = 0; block < laid.text.block_count(); ++block) {
    laid.shape.block_lines.push_back(laid.text.block(block).size());
  }
  laid.shape.header_block = laid.text.header;
  laid.shape.window_lines = window.lines;
  laid.shape.below = below;
  return laid;
}

std::string more_line(std::size_t columns, const TraceStyle& style) {
  const std::string forms[] = {message("more: Space a page, Enter a line, q skips"),
                               message("more: Space page, Enter line, q skip"),
                               message("Space page, Enter line, q skip"),
                               message("Space, Enter, q")};
  const std::size_t room = columns > 1 ? columns - 1 : 1;
  // The forms run from longest to shortest, so the first that fits is the one wanted; keep that
  // order when adding one.
  for (const std::string& form : forms) {
    if (display_width(form, style.ambiguous) <= room) return form;
  }
  const std::string& shortest = forms[std::size(forms) - 1];
  return shortest.substr(0, prefix_within(shortest, room, style.ambiguous));
}

}  // namespace orvane
