// SPDX-License-Identifier: GPL-3.0-or-later
// Line editing and a session's history at a POSIX terminal, with GNU readline.
// The history lives in memory only: no file is read or written for it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orvane {

class LineEditor {
 public:
  // What the terminal layer does around a line: after readline has prepared the
  // terminal (to record its settings), when a signal interrupted the wait, and
  // at Ctrl+L (to clear the screen and draw what stands above the line, which
  // is drawn again after it).
  struct Hooks {
    std::function<void()> prepared;
    std::function<void()> interrupted;
    std::function<void()> clear_screen;
  };

  LineEditor() = default;
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;
  virtual ~LineEditor() = default;

  // Reads one line after an empty prompt (the cursor stands at the start of an
  // empty line); returns it, or nullopt at the end of input. A line that is not
  // empty, not the clear command and not the same as the one before joins the
  // history.
  virtual std::optional<std::string> read_line(const Hooks& hooks) = 0;
  // Draws the line being edited again, cursor included, on the empty line the
  // cursor now stands on. Only while read_line waits.
  virtual void redraw() = 0;
  // Takes the terminal's new size and draws the line again where it stands.
  // Only while read_line waits.
  virtual void resize() = 0;
  // Takes the terminal's new size and draws nothing: redraw follows. Only
  // while read_line waits.
  virtual void take_size() = 0;
};

// Sets readline up under the name "orvane" (for the user's inputrc), with no
// completion at all and no signal handling of its own, and returns the editor
// over it; one at a time. A line never grows past `max_bytes`: of what a key
// would add (a character, a paste, a yank, vi's put) only the whole
// characters that fit are kept, and the terminal's bell rings once for a
// burst of refused input. It lives in the interactive library
// (interactive_library.h), which the terminal reaches it through.
std::unique_ptr<LineEditor> readline_editor(std::size_t max_bytes);

}  // namespace orvane
