// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's colour count from terminfo (ncurses' libtinfo, which readline
// already uses). term.h defines many short macros, so it stays in this file.
#include <term.h>
#include <unistd.h>

#include "terminal/screen_colours.h"

namespace orvane {

// Reads the entry of TERM and lets it go again, so that readline later finds
// no terminal set up but its own.
int terminal_colour_count() {
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return -1;  // 0 is curses.h's OK
  const int colours = tigetnum("colors");
  (void)del_curterm(cur_term);
  return colours;
}

}  // namespace orvane
