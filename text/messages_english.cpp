// SPDX-License-Identifier: GPL-3.0-or-later
// The messages as the source writes them, with no translation: for what
// links the words alone, such as the tests of what shows the method.
#include "text/messages.h"

namespace orvane {

void init_messages() {}

const char* message(const char* english) { return english; }

}  // namespace orvane
