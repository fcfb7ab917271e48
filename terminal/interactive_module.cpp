// SPDX-License-Identifier: GPL-3.0-or-later
// The interactive library's one exported name: the table of its entry points.
// Everything else in the library is hidden.
#include "terminal/interactive_library.h"

// NOLINTBEGIN(readability-identifier-naming): the name the executable looks up
extern "C" __attribute__((visibility("default")))
const orvane::InteractiveLibrary orvane_interactive_library_1{orvane::readline_editor,
                                                              orvane::terminfo_entry};
// NOLINTEND(readability-identifier-naming)
