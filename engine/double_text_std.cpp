// SPDX-License-Identifier: GPL-3.0-or-later
// The C++ library's own conversions of doubles.
#include "engine/double_text.h"

namespace orvane {

std::from_chars_result read_double(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

std::to_chars_result write_double(char* first, char* last, double value) {
  return std::to_chars(first, last, value);
}

std::to_chars_result write_scientific(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::scientific, precision);
}

}  // namespace orvane
