// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal's colour count from terminfo (read through the interactive
// library).
#include <memory>

#include "terminal/interactive_library.h"
#include "terminal/screen_colours.h"

namespace orvane {

int terminal_colour_count() {
  const auto entry = loaded_terminfo_entry();
  return entry != nullptr ? entry->number("colors") : -1;
}

}  // namespace orvane
