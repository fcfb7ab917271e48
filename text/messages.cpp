// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/messages.h"

namespace orvane {

// The argument goes in unscanned, so a "%s" inside it stays; unlike the list overload, this one
// leaves "%%" as two signs.
std::string fill(std::string_view pattern, std::string_view argument) {
  const std::size_t at = pattern.find("%s");
  if (at == std::string_view::npos) return std::string(pattern);
  std::string text(pattern.substr(0, at));
  return text.append(argument).append(pattern.substr(at + 2));
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> arguments) {
  std::string text;
  text.reserve(pattern.size() + 16);
  append_filled(text, pattern, arguments);
  return text;
}

// Makes one pass over the pattern and never rescans what it appended, so an argument holding
// "%1$s" stays literal. The pattern must not view `text`, whose buffer may move as it grows.
void append_filled(std::string& text, std::string_view pattern,
                   std::initializer_list<std::string_view> arguments) {
  for (std::size_t at = 0; at < pattern.size();) {
    const std::size_t mark = pattern.find('%', at);
    text.append(pattern.substr(at, mark == std::string_view::npos ? mark : mark - at));
    if (mark == std::string_view::npos) break;
    const std::string_view rest = pattern.substr(mark);
    if (rest.starts_with("%%")) {
      text += '%';
      at = mark + 2;
      continue;
    }
    const bool numbered =
        rest.size() >= 4 && rest[1] >= '1' && rest[1] <= '9' && rest.substr(2, 2) == "$s";
    // The list's size stands for "no placeholder", so a stray sign and a number past the list
    // share the else branch: "%3$s" with two arguments gives 2.
    const auto index = numbered ? static_cast<std::size_t>(rest[1] - '1') : arguments.size();
    if (index < arguments.size()) {
      text += arguments.begin()[index];
      at = mark + 4;
    } else {
      text += '%';
      at = mark + 1;
    }
  }
}

}  // namespace orvane
