// SPDX-License-Identifier: GPL-3.0-or-later
// How a line's bytes and the values made of it are shown, the same on every
// platform and in every encoding: in the trace, the stepper and the rewrite.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Returns the bytes as they are shown: printable ASCII as it is but the
// backslash, which is doubled, and every other byte as a visible escape (\t,
// \r, \n, \xHH), the same on every platform and in every encoding, so that a
// shown line reads back to exactly its bytes.
std::string shown_bytes(std::string_view bytes);

// Returns the byte `c` as shown_bytes shows it.
std::string shown_char(char c);

// Appends the byte `c` to `shown` as shown_bytes shows it.
void append_shown(std::string& shown, char c);

// Returns the shortest decimal text that reads back as `value`; inf, -inf and
// nan as the answer shows them.
std::string shown_value(double value);

}  // namespace orvane
