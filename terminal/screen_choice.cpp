// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/screen_choice.h"

namespace orvane {

// Rules out cases in turn, so the callback, which may change the console's mode, runs last and its
// refusal falls through to the screen buffer.
ScreenWay choose_screen_way(bool console, const char* wt_session,
                            const std::function<bool()>& accept_sequences) {
  if (!console) return ScreenWay::none;
  const bool windows_terminal = wt_session != nullptr && *wt_session != '\0';
  if (windows_terminal && accept_sequences()) return ScreenWay::sequences;
  return ScreenWay::screen_buffer;
}

}  // namespace orvane
