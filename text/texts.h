// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the calculator writes: made in UTF-8, as every other text is,
// and converted once for the stream it is written on.
#pragma once

#include <string>

#include "text/encoding.h"

namespace orvane {

struct Texts {
  // The banner (the title framed by the frame byte, then an empty line) and
  // the prompt, written together before every line.
  std::string banner_and_prompt;
  std::string result_before;  // the result text is result_before, the value, result_after
  std::string result_after;
  std::string missing_terminator;
  std::string divide_by_zero;
  std::string unbalanced;
  std::string invalid;
  std::string pause;  // the line that asks for a key, on a terminal only
};

// Returns the texts in UTF-8, the frame as it shows on a stream of `encode`:
// with `frame_as_glyph` the frame byte 0x0E is drawn as U+266B (a blank where
// the encoding holds the texts but has no such glyph); otherwise it is
// written as it is.
Texts make_texts(const Encoder& encode, bool frame_as_glyph);

// Returns `texts` (UTF-8) converted for a stream of `encode`: in its encoding,
// or all as they are where it cannot hold them all.
Texts texts_for_stream(const Texts& texts, const Encoder& encode);

// Returns the texts of the quiet form, one line per evaluated line: the value
// alone (result_before empty, result_after a line feed), and for an error the
// line of its own sentence (for the invalid expression its first); banner and
// prompt, and pause, empty. `texts` are make_texts' own, or converted.
Texts quiet_texts(const Texts& texts);

}  // namespace orvane
