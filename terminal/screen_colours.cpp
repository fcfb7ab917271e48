// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/screen_colours.h"

namespace orvane {

// Tests the deepest colour first, so COLORTERM outranks the count: "truecolor" with 0 colours
// still gets 24-bit, while -1 alone ends at cyan.
std::string_view colour_sequence(const char* colorterm, int colours) {
  const std::string_view depth = colorterm != nullptr ? colorterm : "";
  if (depth == "truecolor" || depth == "24bit") return "\x1b[97;48;2;0;128;128m";
  if (colours >= 256) return "\x1b[97;48;5;30m";  // #008787, the cube's nearest to #008080
  return "\x1b[97;46m";
}

}  // namespace orvane
