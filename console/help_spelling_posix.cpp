// SPDX-License-Identifier: GPL-3.0-or-later
// On POSIX systems help is asked for as GNU programs ask for it.
#include "console/options.h"

namespace orvane {

HelpSpelling native_help_spelling() { return HelpSpelling::gnu; }

}  // namespace orvane
