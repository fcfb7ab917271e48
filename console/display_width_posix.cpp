// SPDX-License-Identifier: GPL-3.0-or-later
// Display widths on POSIX systems: the locale's own, through wcwidth. The
// locale's encodings here (UTF-8, GBK, GB18030) keep no shift state.
#include <cwchar>

#include "console/display_width.h"

namespace orvane {

CharacterWidth measure_character(std::string_view text) {
  std::mbstate_t state{};
  wchar_t c = L'\0';
  const std::size_t length = std::mbrtowc(&c, text.data(), text.size(), &state);
  if (length == static_cast<std::size_t>(-1) || length == static_cast<std::size_t>(-2) ||
      length == 0) {
    return {1, 1};
  }
  const int columns = wcwidth(c);
  return {length, columns < 0 ? 1 : static_cast<std::size_t>(columns)};
}

}  // namespace orvane
