// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/display_width.h"

#include <array>

namespace orvane {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// The wide and full-width ranges of Unicode's East Asian width (UAX #11),
// merged where they touch, in order.
constexpr std::array<Range, 16> wide_ranges{{
    {0x1100, 0x115f},    // Hangul Jamo initials
    {0x231a, 0x231b},    // watch, hourglass
    {0x2e80, 0x303e},    // CJK radicals, Kangxi, ideographic description, CJK symbols
    {0x3041, 0x33ff},    // Hiragana to CJK compatibility
    {0x3400, 0x4dbf},    // CJK extension A
    {0x4e00, 0x9fff},    // CJK unified ideographs
    {0xa000, 0xa4cf},    // Yi
    {0xa960, 0xa97f},    // Hangul Jamo extended A
    {0xac00, 0xd7a3},    // Hangul syllables
    {0xf900, 0xfaff},    // CJK compatibility ideographs
    {0xfe10, 0xfe19},    // vertical forms
    {0xfe30, 0xfe6f},    // CJK compatibility forms, small form variants
    {0xff00, 0xff60},    // full-width forms
    {0xffe0, 0xffe6},    // full-width signs
    {0x1f300, 0x1f64f},  // pictographs and emoticons
    {0x20000, 0x3fffd},  // CJK extensions B and later
}};

// Combining marks most often met after Latin and CJK text.
constexpr std::array<Range, 4> zero_ranges{{
    {0x0300, 0x036f},  // combining diacritical marks
    {0x200b, 0x200f},  // zero-width space and joiners
    {0x20d0, 0x20ff},  // combining marks for symbols
    {0xfe00, 0xfe0f},  // variation selectors
}};

bool within(char32_t c, const auto& ranges) {
  for (const Range& range : ranges) {
    if (c < range.first) return false;
    if (c <= range.last) return true;
  }
  return false;
}

}  // namespace

std::size_t display_width(std::string_view text) {
  std::size_t width = 0;
  for (std::size_t at = 0; at < text.size();) {
    const CharacterWidth character = measure_character(text.substr(at));
    width += character.columns;
    at += character.length;
  }
  return width;
}

std::size_t prefix_within(std::string_view text, std::size_t columns) {
  std::size_t width = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const CharacterWidth character = measure_character(text.substr(at));
    if (width + character.columns > columns) break;
    width += character.columns;
    at += character.length;
  }
  return at;
}

int east_asian_width(char32_t c) {
  if (within(c, zero_ranges)) return 0;
  return within(c, wide_ranges) ? 2 : 1;
}

}  // namespace orvane
