// SPDX-License-Identifier: GPL-3.0-or-later
// The screen's sequences from terminfo (read through the interactive
// library).
#include <memory>
#include <string>

#include "terminal/interactive_library.h"
#include "terminal/screen_sequences.h"

namespace orvane {
namespace {

// Returns the capability `name` of `entry`, or `otherwise` where the entry
// lacks it or cancels it.
std::string capability(const TerminfoEntry& entry, const char* name, const std::string& otherwise) {
  const char* sent = entry.string(name);
  return sent != nullptr ? without_padding(sent) : otherwise;
}

}  // namespace

// The screen is left in the terminal's own colours (sgr0) before the user's
// screen comes back (rmcup).
ScreenSequences terminal_sequences() {
  ScreenSequences sequences;
  const auto entry = loaded_terminfo_entry();
  if (entry == nullptr) return sequences;
  const ScreenSequences xterm;
  sequences.enter = capability(*entry, "smcup", xterm.enter);
  sequences.leave =
      capability(*entry, "sgr0", "\x1b[0m") + capability(*entry, "rmcup", "\x1b[?1049l");
  sequences.clear = capability(*entry, "clear", xterm.clear);
  sequences.marked = capability(*entry, "rev", xterm.marked);
  sequences.erase_line = "\r" + capability(*entry, "el", "\x1b[K");
  return sequences;
}

}  // namespace orvane
