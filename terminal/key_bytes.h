// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes a terminal sends, decoded into keys in one place: key presses
// told apart by their structure as terminals send them, so that a key whose
// bytes arrive slowly is still read whole, and named by the terminal's own
// key strings and the common forms. Pure: the terminal reads the bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// Splits the bytes a terminal sends into key presses: bytes in, keys out.
class KeyDecoder {
 public:
  // Decodes characters in `encoding` and names the keys by `named`.
  KeyDecoder(KeyEncoding encoding, std::vector<NamedKey> named)
      : encoding_(encoding), named_(std::move(named)) {}

  // Takes bytes as they came.
  void feed(std::string_view bytes) { held_.append(bytes); }
  // Returns the next key whose bytes have all come, if there is one.
  std::optional<Key> next();
  // Returns true when bytes are held: the start of a key whose rest may still
  // come, or keys not yet taken.
  bool holds() const { return !held_.empty(); }
  // Returns what is held as one key, its rest never having come (an ESC alone,
  // once a wait has passed); nullopt when nothing is held.
  std::optional<Key> give_up_waiting();
  // Drops what is held.
  void clear() { held_.clear(); }

 private:
  KeyEncoding encoding_;
  std::vector<NamedKey> named_;
  std::string held_;
};

// Returns the keys the terminal's terminfo entry names (Home, End, the
// arrows, Page Up and Down, Backspace), then the built-in forms; the built-in
// forms alone where there is no entry.
std::vector<NamedKey> terminal_keys();

}  // namespace orvane
