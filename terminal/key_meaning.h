// SPDX-License-Identifier: GPL-3.0-or-later
// What a key means where the calculator asks for one, the same on every
// platform: at the "more" line of a long text, and in a view that walks
// through steps. (At the pause any key goes on.)
#pragma once

#include "terminal/terminal.h"

namespace orvane {

// Returns what `key` asks for at the "more" line of a long text: Enter one
// row more, q or Esc (or the end of input) to skip the rest, a new window
// size to lay it out again, any other key the next windowful. The same on
// every platform.
MoreKey more_key_of(const Key& key);

// What a key asks of a view that walks through steps.
enum class ViewMove { next, back, first, last, leave, none };

// Returns what `key` asks of a view: Right, Down, Page Down, Enter, Space or
// n the next step; Left, Up, Page Up, Backspace or p the one before; Home
// the first, End the last; Esc, q or Q to leave; none for any other key.
ViewMove view_move_of(const Key& key);

}  // namespace orvane
