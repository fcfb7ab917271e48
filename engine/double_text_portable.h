// SPDX-License-Identifier: GPL-3.0-or-later
// <charconv>'s conversions of doubles made of the C library's exact ones
// (strtod, and snprintf's %e), for a C++ library that lacks them: the same
// results on every input, which a test holds against the C++ library's own.
#pragma once

#include <charconv>

namespace orvane {

// As std::from_chars(first, last, value) in the general format.
std::from_chars_result portable_read_double(const char* first, const char* last, double& value);

// As std::to_chars(first, last, value).
std::to_chars_result portable_write_double(char* first, char* last, double value);

// As std::to_chars(first, last, value, std::chars_format::scientific, precision).
std::to_chars_result portable_write_scientific(char* first, char* last, double value,
                                               int precision);

}  // namespace orvane
