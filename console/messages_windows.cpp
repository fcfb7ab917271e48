// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows build has no gettext: its messages are the English ones.
#include "console/messages.h"

namespace orvane {

void init_messages() {}

const char* message(const char* english) { return english; }

}  // namespace orvane
