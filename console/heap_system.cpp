// SPDX-License-Identifier: GPL-3.0-or-later
// The C library's heap: a failed allocation returns null, operator new throws
// std::bad_alloc, and main says so once the terminal is given back.
#include "console/heap.h"

namespace orvane {

void on_heap_failure_say(std::string_view) {}

void hold_node_page() {}

}  // namespace orvane
