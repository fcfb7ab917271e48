// SPDX-License-Identifier: GPL-3.0-or-later
// The control sequences a terminal's screen is taken and given back with, the
// same on a POSIX terminal and in Windows Terminal.
#pragma once

#include <string_view>

namespace orvane {

// Switches to the alternate screen, which keeps the user's for the end.
constexpr std::string_view alternate_screen_sequence = "\x1b[?1049h";
// Clears the screen in the colours in force, the cursor at its top left.
constexpr std::string_view clear_sequence = "\x1b[H\x1b[2J";
// Puts the terminal's own colours back and leaves the alternate screen.
constexpr std::string_view leave_screen_sequence = "\x1b[0m\x1b[?1049l";
// Shows marked text with the colours the other way round, then as it was.
constexpr std::string_view marked_sequence = "\x1b[7m";
constexpr std::string_view unmarked_sequence = "\x1b[27m";

}  // namespace orvane
