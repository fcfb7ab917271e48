// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/pager.h"

#include "learn/pages.h"
#include "text/text_wrap.h"

namespace orvane {

// Lays the trace out for the window and writes it by windowfuls, the first beneath the rows
// `above` takes, asking for a key between them. The position `at` carries over from one windowful
// to the next, and Enter moves it on a line at a time. Without a window size, every line is
// written at once and no key is asked for.
bool page_trace(Terminal& terminal, const TraceTable& table, const TraceStyle& style,
                std::string_view above, std::string_view below) {
  std::optional<WindowSize> window = terminal.window_size();
  const auto write = [&terminal](const std::string& line) { terminal.write_utf8(line + "\n"); };
  // Reads `window` when called, so it measures by the new width after a resize; call it only once
  // a size is known.
  const auto rows_below = [&] { return rows_of(below, window->columns, style.ambiguous); };
  if (!window) {
    for (const std::string& line : lay_out(table, std::nullopt, style).lines) write(line);
    return false;
  }
  LaidOut laid = laid_out_for(table, style, *window, rows_below());
  std::size_t used = rows_of(above, window->columns, style.ambiguous);
  std::size_t at = 0;
  bool header = false;
  for (;;) {
    const Windowful page = next_windowful(laid.shape, at, used, header);
    if (page.header) {
      for (const std::string& line : laid.text.block(laid.text.header)) write(line);
    }
    for (std::size_t line = page.first; line < page.end; ++line) write(laid.text.lines[line]);
    at = page.end;
    if (page.last) return header;  // past the first windowful: a key was asked for
    // A new width can change line numbers, so the place is kept as a block number.
    const std::size_t page_block = block_at(laid.shape, page.first).first;
    for (bool asking = true; asking;) {
      switch (terminal.wait_for_more(more_line(window->columns, style))) {
        case MoreKey::row:  // one line more, whatever its block
          write(laid.text.lines[at++]);
          if (at >= laid.text.lines.size()) return true;  // what follows comes below
          break;
        case MoreKey::skip: return true;
        case MoreKey::page: asking = false; break;
        case MoreKey::resized: {
          window = terminal.window_size();
          if (!window) return true;
          laid = laid_out_for(table, style, *window, rows_below());
          at = 0;
          // With blocks of 2, 3 and 1 lines and page_block 2, `at` becomes 5.
          for (std::size_t block = 0; block < page_block; ++block)
            at += laid.shape.block_lines[block];
          asking = false;
          break;
        }
      }
    }
    terminal.clear_screen();
    // Clearing removed `above`, so the whole window is free.
    used = 0;
    header = true;
  }
}

}  // namespace orvane
