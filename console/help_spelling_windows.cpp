// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows "/?" and "-?" ask for help as well, as they do of any console program.
#include "console/options.h"

namespace orvane {

HelpSpelling native_help_spelling() { return HelpSpelling::windows; }

}  // namespace orvane
