// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of one key press, told apart by their structure as terminals send
// them, so that a key whose bytes arrive slowly is still read whole.
#pragma once

#include <string_view>

namespace orvane {

// How the terminal encodes a character that is not ASCII.
enum class KeyEncoding { utf8, gbk };

// Returns how keys come under `codeset`, as nl_langinfo(CODESET) names it: in
// the double-byte form for the Chinese character sets (and Big5, of the same
// shape), and as UTF-8 everywhere else.
KeyEncoding key_encoding_for(std::string_view codeset);

// Returns true when `bytes` (not empty) begin with a whole key: a byte, an escape
// sequence ESC [ ... final byte or ESC O x, ESC before a key (Alt), or one
// multi-byte character by its lead byte. An ESC alone is incomplete: whether it
// is a key of its own only time tells.
bool key_complete(std::string_view bytes, KeyEncoding encoding);

}  // namespace orvane
