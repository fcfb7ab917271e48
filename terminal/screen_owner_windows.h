// SPDX-License-Identifier: GPL-3.0-or-later
// Who holds the Windows console's screen and title: the calculator takes them
// once and gives them back at every end, by the console's events too (Ctrl+C,
// Ctrl+Break, the window closed), whose routine runs on a thread of its own.
// Everything that routine runs lives behind this header.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace orvane::screen_owner {

// Holds the user's screen buffer (`output` where no handle of its own can be
// had), installs the console event routine that gives everything back, keeps
// the user's title and names the window after the calculator, in the user's
// language. Once.
void take(HANDLE output);

// Turns virtual-terminal processing on for the user's screen; returns true
// when the console accepted it. The mode before is kept for the end.
bool accept_sequences();

// Takes the screen with sequences: the alternate screen, cleared in aqua.
void take_screen_by_sequences();

// Takes a screen buffer of the calculator's own and makes it active; returns
// it. Where the console cannot make a buffer, returns `output`, the user's,
// whose colours then come back at the end.
HANDLE take_screen_buffer(HANDLE output);

// Gives the user's title and screen back: the main screen and their colours
// and mode where sequences took it; their buffer active again, as they left
// it; or, where the calculator drew on it, painted in their colours. Once;
// nothing before take().
void give_back();

// Gives everything back, removes the event routine and closes the
// calculator's buffer, at the end.
void release();

}  // namespace orvane::screen_owner
