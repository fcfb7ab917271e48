// SPDX-License-Identifier: GPL-3.0-or-later
// How text crosses the program's edge. Inside, every text is UTF-8: the
// calculator's texts, the messages, the trace. A stream's encoding converts
// it once, on its way out, and brings the stream's own bytes (a typed line,
// the system's words) into UTF-8 where they enter.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/display_width.h"

namespace orvane {

// Converts UTF-8 text to a stream's encoding; nullopt where it cannot be held.
using Encoder = std::function<std::optional<std::string>(std::string_view utf8)>;

// Converts a stream's bytes to UTF-8; a byte that starts no character of the
// stream's encoding is kept as it is.
using Decoder = std::function<std::string(std::string_view bytes)>;

// The encoder of a UTF-8 stream: returns the text as it is.
inline std::optional<std::string> keep_utf8(std::string_view text) { return std::string(text); }

// The decoder of a UTF-8 stream: returns the bytes as they are.
inline std::string keep_bytes(std::string_view bytes) { return std::string(bytes); }

// A stream's encoding: both directions, and how its reader draws the
// characters of ambiguous East Asian width.
struct Encoding {
  Encoder encode = keep_utf8;
  Decoder decode = keep_bytes;
  AmbiguousWidth ambiguous = AmbiguousWidth::narrow;
  bool keeps_utf8 = true;  // encode is keep_utf8: the stream takes UTF-8 as it is

  // Returns true when the stream can hold `utf8` whole.
  bool holds(std::string_view utf8) const { return encode(utf8).has_value(); }
};

// Returns the encoding of `codeset`, a character set as nl_langinfo(CODESET)
// names it: UTF-8 as it is, and UTF-8 too for a codeset the system cannot
// convert to; the ambiguous characters wide under GBK and GB18030, the
// encodings of the consoles that draw them so.
Encoding encoding_for(const std::string& codeset);

// Returns the encoding of this process's locale (LC_CTYPE), which it sets
// from the environment.
Encoding locale_encoding();

}  // namespace orvane
