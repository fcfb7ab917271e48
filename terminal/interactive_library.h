// SPDX-License-Identifier: GPL-3.0-or-later
// What only an interactive POSIX terminal uses, GNU readline's line editing
// and the terminal's terminfo entry, lives in a library of its own,
// lib/orvane/modules/interactive.so beside the executable's folder, which the
// executable loads when a terminal first needs it. A run off a terminal then
// neither maps readline and libtinfo nor has the dynamic loader look up their
// symbols, which took a quarter of a short run.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "terminal/line_editor.h"
#include "terminal/terminfo_entry.h"

namespace orvane {

// The library's entry points, as one table under one exported name.
struct InteractiveLibrary {
  std::unique_ptr<LineEditor> (*line_editor)(std::size_t max_bytes);  // readline_editor
  std::unique_ptr<TerminfoEntry> (*terminfo_entry)();                 // terminfo_entry
};

// The table's exported name; its number changes with the table's layout, so
// that a library of another build is refused, not misread.
inline constexpr const char* interactive_library_symbol = "orvane_interactive_library_1";

// Where the library lies: beside the executable's folder, as an installation
// and the build tree keep it, relative to that folder.
inline constexpr const char* interactive_library_beside = "../lib/orvane/modules/interactive.so";

// Returns the library, loaded at the first call; null where it cannot be
// loaded, `failure` (when given) then saying which file and why.
const InteractiveLibrary* interactive_library(std::string* failure = nullptr);

// Returns TERM's terminfo entry through the library; null where there is no
// entry or no library.
std::unique_ptr<TerminfoEntry> loaded_terminfo_entry();

}  // namespace orvane
