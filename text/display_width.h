// SPDX-License-Identifier: GPL-3.0-or-later
// How many columns of a terminal a UTF-8 text takes, by Unicode's East Asian
// Width property, the same on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace orvane {

// How a console draws the characters of ambiguous East Asian width (…, “ ”,
// ×, —, ·): in two columns where its encoding is GBK or GB18030, as those
// consoles do, and in one elsewhere.
enum class AmbiguousWidth : std::uint8_t { narrow, wide };

// An inclusive range of code points.
struct WidthRange {
  char32_t first;
  char32_t last;
};

// The character a UTF-8 text begins with: its code point and its length in
// bytes; length 0 where the text begins with no character (a stray byte, an
// overlong form, a surrogate) or is empty.
struct Utf8Character {
  char32_t code = 0;
  std::size_t length = 0;
};

// Decodes the first character of `text`.
Utf8Character first_utf8_character(std::string_view text);

// Returns the columns the character `c` takes: 0 for a combining mark or a
// format character, 2 for a wide or fullwidth one, and for an ambiguous one
// as `ambiguous` says; 1 otherwise.
int east_asian_width(char32_t c, AmbiguousWidth ambiguous);

// Returns display_width(utf8, ambiguous) for text that holds a byte past ASCII.
std::size_t display_width_beyond_ascii(std::string_view utf8, AmbiguousWidth ambiguous);

// Returns the columns `utf8` takes: each character as east_asian_width says,
// and one for each byte that starts no character. ASCII, most of what is
// measured (a cell, a word), is one column a byte, counted here without a
// call. Precondition: `utf8` holds no control character.
inline std::size_t display_width(std::string_view utf8, AmbiguousWidth ambiguous) {
  std::uint64_t any = 0;  // the bytes' bits, eight bytes at a time
  std::size_t at = 0;
  for (; at + sizeof any <= utf8.size(); at += sizeof any) {
    std::uint64_t word = 0;
    std::memcpy(&word, utf8.data() + at, sizeof word);
    any |= word;
  }
  for (; at < utf8.size(); ++at) any |= static_cast<unsigned char>(utf8[at]);
  constexpr std::uint64_t high_bits = 0x8080808080808080U;
  return (any & high_bits) == 0 ? utf8.size() : display_width_beyond_ascii(utf8, ambiguous);
}

// Returns the bytes of the longest beginning of `utf8` that is whole
// characters and takes at most `columns`.
std::size_t prefix_within(std::string_view utf8, std::size_t columns, AmbiguousWidth ambiguous);

}  // namespace orvane
