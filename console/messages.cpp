// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/messages.h"

namespace orvane {

// Joins the text around the marker into a new string, never rescanning the inserted argument for
// markers.
std::string fill(std::string_view pattern, std::string_view argument) {
  const std::size_t at = pattern.find("%s");
  // Without a marker, the argument is dropped.
  if (at == std::string_view::npos) return std::string(pattern);
  std::string text(pattern.substr(0, at));
  return text.append(argument).append(pattern.substr(at + 2));
}

}  // namespace orvane
