// SPDX-License-Identifier: GPL-3.0-or-later
// What happens when the heap cannot give memory. On the C library's heap a
// failed allocation throws std::bad_alloc, which main answers; a heap that
// cannot throw (mimalloc aborts when operator new fails, and may not even have
// the memory for an exception) ends the program itself.
#pragma once

#include <string_view>

namespace orvane {

// Makes every later allocation failure of a heap that cannot throw end the
// program: `line` (a whole line, with its line feed) on standard error, the
// terminal given back where it was taken, status 1. Keeps at most 255 bytes
// of `line`; call it again to change it.
void on_heap_failure_say(std::string_view line);

// Holds one block of a stack node's size for the whole run, so that the page
// the nodes come from never empties between lines: mimalloc retires a page at
// the free of its last block and takes it back at the next push, about 60
// instructions a line when the stacks empty at each line's end. No node lives
// in the block; each node is still its own allocation. Nothing on a heap that
// keeps no pages of a size.
void hold_node_page();

}  // namespace orvane
