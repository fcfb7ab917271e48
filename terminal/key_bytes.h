// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of one key press, told apart by their structure as terminals send
// them, so that a key whose bytes arrive slowly is still read whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "terminal/terminal.h"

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

// The bytes a terminal sends for one of the keys a view tells apart.
struct NamedKey {
  std::string bytes;
  Key::Kind kind;
};

// Returns the keys as xterm, rxvt, tmux and the Linux console send them, in
// both cursor-key modes.
std::vector<NamedKey> built_in_keys();

// Returns the key that the bytes of one key press are: one of `named` (the
// terminal's own, from terminfo, before the built-in forms), a printable ASCII
// character, or another key.
Key key_of(std::string_view bytes, const std::vector<NamedKey>& named);

// Returns what `key` asks for at the "more" line of a long text: Enter one
// row more, q or Esc (or the end of input) to skip the rest, a new window
// size to lay it out again, any other key the next windowful. The same on
// every platform.
MoreKey more_key_of(const Key& key);

// Returns the keys the terminal's terminfo entry names (Home, End, the
// arrows, Page Up and Down, Backspace), then the built-in forms; the built-in
// forms alone where there is no entry.
std::vector<NamedKey> terminal_keys();

}  // namespace orvane
