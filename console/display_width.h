// SPDX-License-Identifier: GPL-3.0-or-later
// How many columns of a terminal a text takes.
#pragma once

#include <cstddef>
#include <string_view>

namespace orvane {

// Returns the columns `text` takes, in the encoding of the messages (the
// locale's on POSIX systems, UTF-8 on Windows): two for a wide character such
// as a Chinese one, one for any other, and one for each byte that starts no
// character. Precondition: `text` holds no control character.
std::size_t display_width(std::string_view text);

// Returns the bytes of the longest beginning of `text` that is whole
// characters and takes at most `columns`.
std::size_t prefix_within(std::string_view text, std::size_t columns);

// The first character of a text: its length in bytes (1 for a byte that
// starts no character) and the columns it takes.
struct CharacterWidth {
  std::size_t length;
  std::size_t columns;
};

// Measures the first character of `text`, which is not empty, in the
// messages' encoding; the platform's part of the two functions above.
CharacterWidth measure_character(std::string_view text);

// Returns the columns the character `c` takes by the East Asian width rule:
// 2 for the wide and full-width ranges, 0 for combining marks, 1 otherwise.
int east_asian_width(char32_t c);

}  // namespace orvane
