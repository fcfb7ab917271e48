// SPDX-License-Identifier: GPL-3.0-or-later
// The value of the result text: a fixed-point number with four decimals.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvane {

// Returns `value` with exactly four decimals and never an exponent:
//   1. the magnitude is rounded to 17 significant digits (to nearest); integer
//      digits past the 17th significant one are written as 0;
//   2. that digit string is rounded to four decimals by its first dropped digit
//      alone, halves away from zero (1/32 gives 0.0313);
//   3. an optional "-", at least one integer digit, ".", four decimals;
//   4. a negative value keeps its "-" even when every printed digit is 0, while
//      zero of either sign has none.
// Infinities and NaN give "inf", "-inf" and "nan".
std::string format_result(double value);

// Room for any result text: a sign, a place for a carry, 309 integer digits,
// the point and four decimals. Left unwritten beyond the text.
using ResultBuffer = std::array<char, 2 + 309 + 1 + 4>;

// Writes the text of format_result(value) into `text`; returns a view of it
// there (or of a constant for inf and nan), valid while `text` lives.
std::string_view format_result(double value, ResultBuffer& text);

// Writes the text of format_result(value) at `text`, which has room for
// result_room(value) bytes; returns a view of it there (or of a constant for
// inf and nan).
std::string_view format_result(double value, char* text);

// The room format_result(value, text) writes in: 25 bytes below 10^15, else
// a ResultBuffer's.
inline constexpr std::size_t small_room = 25;
std::size_t result_room(double value);

// Writes `before`, the text of format_result(value) and `after` one after the
// other at `out`, which has room for before's and after's bytes and
// result_room(value); returns how many bytes it wrote. The answer's text,
// made where it is to go.
std::size_t write_result_text(std::string_view before, double value, std::string_view after,
                              char* out);

// Writes the same text by the digit path alone, without the shortcuts
// format_result takes for integers and for values below 10^12: the reference
// those shortcuts are checked against.
std::string_view format_result_exactly(double value, ResultBuffer& text);

}  // namespace orvane
