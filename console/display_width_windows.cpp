// SPDX-License-Identifier: GPL-3.0-or-later
// Display widths on Windows, where the C library has no wcwidth: the messages
// are UTF-8 there, measured by the East Asian width rule.
#include "console/display_width.h"

namespace orvane {

CharacterWidth measure_character(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(0);
  std::size_t length = 1;
  char32_t c = lead;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    c = lead & 0x1fU;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    c = lead & 0x0fU;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    c = lead & 0x07U;
  } else if (lead >= 0x80) {
    return {1, 1};  // a byte that starts no character
  }
  if (length > text.size()) return {1, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0U) != 0x80U) return {1, 1};
    c = (c << 6) | (byte(i) & 0x3fU);
  }
  return {length, static_cast<std::size_t>(east_asian_width(c))};
}

}  // namespace orvane
