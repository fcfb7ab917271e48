// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build's conversions of doubles: its C++ library has none, so
// the C library's exact ones stand in, shaped as <charconv>'s.
#include "engine/double_text.h"
#include "engine/double_text_portable.h"

namespace orvane {

std::from_chars_result read_double(const char* first, const char* last, double& value) {
  return portable_read_double(first, last, value);
}

std::to_chars_result write_double(char* first, char* last, double value) {
  return portable_write_double(first, last, value);
}

std::to_chars_result write_scientific(char* first, char* last, double value, int precision) {
  return portable_write_scientific(first, last, value, precision);
}

}  // namespace orvane
