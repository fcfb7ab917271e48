// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's colours on a terminal: the console's bright white on aqua
// (#FFFFFF on #008080), as near as the terminal can show it.
#pragma once

#include <string_view>

namespace orvane {

// Returns the SGR sequence of the colours: the console's aqua itself in 24-bit
// colour where `colorterm` (COLORTERM, null when unset) is "truecolor" or
// "24bit"; the 256-colour cube's #008787 where the terminal has `colours` of
// 256 or more; ANSI cyan, drawn in the terminal's own shade, everywhere else.
std::string_view colour_sequence(const char* colorterm, int colours);

// Returns how many colours terminfo gives the terminal of TERM, -1 where it
// does not know the terminal.
int terminal_colour_count();

}  // namespace orvane
