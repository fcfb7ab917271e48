// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/display_width.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/display_width_table.h"

namespace orvane {
namespace {

template <std::size_t N>
bool within(char32_t c, const std::array<WidthRange, N>& ranges) {
  const auto after =
      std::upper_bound(ranges.begin(), ranges.end(), c,
                       [](char32_t code, const WidthRange& range) { return code < range.first; });
  return after != ranges.begin() && c <= (after - 1)->last;
}

// Returns the columns of the first character of `text` and its length.
std::pair<std::size_t, std::size_t> measure_first(std::string_view text, AmbiguousWidth ambiguous) {
  const Utf8Character character = first_utf8_character(text);
  if (character.length == 0) return {1, 1};  // a byte that starts no character
  return {static_cast<std::size_t>(east_asian_width(character.code, ambiguous)), character.length};
}

// Returns how many bytes `text` begins with that are ASCII, eight at a time.
std::size_t ascii_prefix(std::string_view text) {
  constexpr std::uint64_t high_bits = 0x8080808080808080U;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    if ((word & high_bits) != 0) break;
  }
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  return at;
}

}  // namespace

// Overlong forms, surrogates and code points past U+10FFFF start no character.
Utf8Character first_utf8_character(std::string_view text) {
  if (text.empty()) return {};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fU;
    least = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fU;
    least = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07U;
    least = 0x10000;
  } else {
    return {};
  }
  if (length > text.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0U) != 0x80U) return {};
    code = (code << 6) | (byte(i) & 0x3fU);
  }
  if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return {};
  return {code, length};
}

// The tables are sorted and begin past ASCII, which is one column whatever
// they say.
static_assert(width_table::zero[0].first >= 0x80 && width_table::wide[0].first >= 0x80 &&
                  width_table::ambiguous[0].first >= 0x80,
              "ASCII is in no table of widths");

int east_asian_width(char32_t c, AmbiguousWidth ambiguous) {
  if (c < 0x80) return 1;  // ASCII, in none of the tables: most of what is measured
  if (within(c, width_table::zero)) return 0;
  if (within(c, width_table::wide)) return 2;
  return ambiguous == AmbiguousWidth::wide && within(c, width_table::ambiguous) ? 2 : 1;
}

std::size_t display_width_beyond_ascii(std::string_view utf8, AmbiguousWidth ambiguous) {
  std::size_t width = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t ascii = ascii_prefix(utf8.substr(at));  // one column a byte
    width += ascii;
    at += ascii;
    if (at == utf8.size()) break;
    const auto [columns, length] = measure_first(utf8.substr(at), ambiguous);
    width += columns;
    at += length;
  }
  return width;
}

std::size_t prefix_within(std::string_view utf8, std::size_t columns, AmbiguousWidth ambiguous) {
  std::size_t width = 0;
  std::size_t at = 0;
  while (at < utf8.size()) {
    // A run of ASCII, one column a byte, is taken as far as it fits at once.
    const std::size_t ascii = std::min(ascii_prefix(utf8.substr(at)), columns - width);
    width += ascii;
    at += ascii;
    if (at == utf8.size()) break;
    const auto [character_columns, length] = measure_first(utf8.substr(at), ambiguous);
    if (width + character_columns > columns) break;
    width += character_columns;
    at += length;
  }
  return at;
}

}  // namespace orvane
