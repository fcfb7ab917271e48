// SPDX-License-Identifier: GPL-3.0-or-later
// A typed line read as the user meant it: an input method in full-width mode
// types the calculator's characters as their full-width forms (（1+2）*3#),
// which are read as the ASCII characters they stand for. The line is decoded
// from its start in its encoding, so that no two bytes of two characters are
// taken for one; every other character stays as it came, for the evaluator to
// skip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvane {

// How a line's bytes make characters: UTF-8; the double-byte Chinese
// encodings (GBK, GB18030 and GB2312, code page 936), whose four-byte
// characters have digits for their second and fourth bytes; or single bytes,
// where nothing is read but ASCII.
enum class LineEncoding : std::uint8_t { bytes, utf8, double_byte };

// Returns the line encoding of `codeset`, as nl_langinfo(CODESET) names it.
LineEncoding line_encoding_for(std::string_view codeset);

// Returns true when one of the `length` bytes at `bytes` is above 0x7F: a
// line of ASCII holds nothing to read otherwise. The reader looks once at all
// it reads, so that a line of ASCII costs nothing more.
bool beyond_ascii(const char* bytes, std::size_t length);

// Rewrites the `length` bytes at `line` in place, reading in `encoding`: each
// full-width digit, + - * / ( ) and #, and × and ÷, becomes its ASCII
// character (× as *, ÷ as /); a four-byte character of the double-byte
// encodings becomes the one byte 0xFF, which no encoding starts a character
// with, so that its digit bytes are never read as digits. Returns the new
// length; `read_ascii` tells whether a full-width form was read.
std::size_t read_as_meant(char* line, std::size_t length, LineEncoding encoding, bool& read_ascii);

}  // namespace orvane
