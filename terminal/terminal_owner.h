// SPDX-License-Identifier: GPL-3.0-or-later
// Who holds a POSIX terminal across signals and job control: the calculator
// takes it once, gives it back whenever it stops or ends, and takes it again
// when it goes on. Everything a signal handler runs lives behind this header.
#pragma once

#include <string_view>

namespace orvane::terminal_owner {

// The line settings in force while the calculator holds the terminal.
enum class Mode {
  user,  // the user's own, as they were at the start
  key,   // the pause's: no echo, no line editing, a read returns each byte
};

// Waits, stopped, until this process is in the terminal's foreground; then
// records the user's line settings and `enter` and `leave`, the sequences that
// take the calculator's screen and give the user's back, and installs the
// handlers of the ending signals (which give the terminal back and end by the
// same signal), of stops, of continuations and of window changes. Once.
void take(std::string_view enter, std::string_view leave);

// Marks the screen as taken: `enter` is on its way out, and from now on the
// screen is given back and taken again with the terminal.
void screen_taken();

// Gives the terminal back, once until it is taken again: `leave` if the screen
// was taken, and the user's line settings when in the foreground. Does nothing
// before take(). Async-signal-safe.
void give_back();

// Removes the handlers and gives the terminal back, at the end.
void release();

// Has the ending signals' handler write `bytes` (a record's last lines, at
// most 64 KiB; longer ones are not kept) to `fd` with one write before it
// gives the terminal back, in place of what was kept before; an empty
// `bytes` keeps nothing. Installs that handler where the terminal is not
// taken, so that a run off a terminal ends the same way.
void keep_last_words(int fd, std::string_view bytes);

// Puts `mode` in force, and keeps it as the settings to take back after a stop.
void set_mode(Mode mode);

// Keeps the settings in force now (readline's, while it reads a line) as the
// ones to take back after a stop.
void record_settings();

// Returns true once after each resumption from a stop (or a stop that the
// kernel discarded), and takes the terminal again first: waits until in the
// foreground, puts the settings back and, if the screen was given back, takes
// it again. The caller then redraws.
bool resumed_from_stop();

// Returns true once after each change of the window's size.
bool window_resized();

// Writes all of `bytes` to `fd`, waiting out a stream left non-blocking;
// returns false, with errno set, when it fails. Async-signal-safe.
bool write_all(int fd, std::string_view bytes);

// Waits until `fd`, a stream left non-blocking, is ready for `events` (poll's
// POLLIN or POLLOUT); returns at once on a signal, so the caller looks again.
// Async-signal-safe.
void wait_until_ready(int fd, short events);

}  // namespace orvane::terminal_owner
