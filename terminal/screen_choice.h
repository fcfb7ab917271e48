// SPDX-License-Identifier: GPL-3.0-or-later
// How the Windows build takes the screen of a console.
#pragma once

#include <functional>

namespace orvane {

enum class ScreenWay {
  none,           // not a console: redirected output keeps its bytes
  screen_buffer,  // a screen buffer of its own, the classic console's way
  sequences,      // the terminal's own control sequences, as on POSIX
};

// Chooses how to take the screen: on a `console`, whose host is Windows
// Terminal (`wt_session`, the value of WT_SESSION, set and not empty), by
// control sequences where `accept_sequences` turns virtual-terminal
// processing on and says it was accepted; on any other console, by a screen
// buffer. `accept_sequences` is called in Windows Terminal only, so that a
// classic console's mode is never touched.
ScreenWay choose_screen_way(bool console, const char* wt_session,
                            const std::function<bool()>& accept_sequences);

}  // namespace orvane
