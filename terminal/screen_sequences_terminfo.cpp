// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's sequences from terminfo (ncurses' libtinfo, which readline
// already uses). term.h defines many short macros, so it stays in this file,
// after every other header.
#include <cstdint>
#include <string>

#include "terminal/screen_sequences.h"
// clang-format off
#include <term.h>
#include <unistd.h>
// clang-format on

namespace orvane {
namespace {

// Returns the capability `name` of the entry set up, or `otherwise` where the
// entry lacks it or cancels it.
std::string capability(const char* name, const std::string& otherwise) {
  const char* sent = tigetstr(name);
  // A capability the entry lacks is null, one it cancels is (char*)-1.
  if (sent == nullptr || reinterpret_cast<std::intptr_t>(sent) == -1 || *sent == '\0') {
    return otherwise;
  }
  return without_padding(sent);
}

}  // namespace

// Reads the entry of TERM and lets it go again, so that readline later finds
// no terminal set up but its own. The screen is left in the terminal's own
// colours (sgr0) before the user's screen comes back (rmcup).
ScreenSequences terminal_sequences() {
  ScreenSequences sequences;
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return sequences;  // 0 is curses.h's OK
  const ScreenSequences xterm;
  sequences.enter = capability("smcup", xterm.enter);
  sequences.leave = capability("sgr0", "\x1b[0m") + capability("rmcup", "\x1b[?1049l");
  sequences.clear = capability("clear", xterm.clear);
  sequences.marked = capability("rev", xterm.marked);
  sequences.erase_line = "\r" + capability("el", "\x1b[K");
  (void)del_curterm(cur_term);
  return sequences;
}

}  // namespace orvane
