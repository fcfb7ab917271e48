// SPDX-License-Identifier: GPL-3.0-or-later
// Doubles read and written as the C++ library's <charconv> reads and writes
// them, exactly. Where the library has them for doubles (POSIX, Windows)
// these are its own (double_text_std.cpp); the browser build's older library
// lacks them, and takes the C library's exact conversions in their place
// (double_text_web.cpp, by way of double_text_portable.h), the same on every
// input.
#pragma once

#include <charconv>
#include <cstdint>
#include <cstring>

namespace orvane {

// std::from_chars(first, last, value), the general format: an optional
// minus, digits with a point and an exponent, or inf, infinity, nan; nothing
// skipped. Out of range, the value is left as it was.
std::from_chars_result read_double(const char* first, const char* last, double& value);

// std::to_chars(first, last, value): the shortest text that reads back as
// `value`, in the plain or the exponent form, whichever is shorter.
std::to_chars_result write_double(char* first, char* last, double value);

// std::to_chars(first, last, value, std::chars_format::scientific, precision).
std::to_chars_result write_scientific(char* first, char* last, double value, int precision);

// Returns the bits of `value`, as std::bit_cast does.
inline std::uint64_t bits_of(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

}  // namespace orvane
