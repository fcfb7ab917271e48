// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/screen_sequences.h"

namespace orvane {

// Padding is "$<", a number with perhaps a decimal, "*" and "/", then ">".
std::string without_padding(std::string_view capability) {
  std::string kept;
  while (!capability.empty()) {
    const std::size_t start = capability.find("$<");
    const std::size_t end = start == std::string_view::npos ? start : capability.find('>', start);
    // No marker, or one never closed: what remains is kept as it stands.
    if (end == std::string_view::npos) break;
    const std::string_view inside = capability.substr(start + 2, end - start - 2);
    const bool padding =
        !inside.empty() && inside.find_first_not_of("0123456789.*/") == std::string_view::npos;
    // Text that only looks like padding stays, its ">" included: "a$<5>b" keeps "a" here, "a$<x>b"
    // keeps "a$<x>"; "b" follows in both.
    kept.append(capability.substr(0, padding ? start : end + 1));
    capability.remove_prefix(end + 1);
  }
  return kept.append(capability);
}

}  // namespace orvane
