// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/line_as_read.h"

namespace orvane {
namespace {

unsigned byte_at(const char* line, std::size_t at) { return static_cast<unsigned char>(line[at]); }

// The calculator's characters at U+FF03 to U+FF19 (＃ to ９), in that order;
// a blank where the form is none of them.
constexpr std::string_view full_width_forms = "#    ()*+ - /0123456789";

// Returns the ASCII character a full-width form stands for, from its offset
// past U+FF00 (or, in GBK, past A3A0), or NUL.
char ascii_of(unsigned offset) {
  if (offset < 3 || offset - 3 >= full_width_forms.size()) return '\0';
  const char ascii = full_width_forms[offset - 3];
  return ascii == ' ' ? '\0' : ascii;
}

// The length of the UTF-8 character a lead byte starts; 1 for a byte that
// starts none, which stays as it is.
std::size_t utf8_length(unsigned lead) {
  if (lead >= 0xc2 && lead <= 0xdf) return 2;
  if (lead >= 0xe0 && lead <= 0xef) return 3;
  if (lead >= 0xf0 && lead <= 0xf4) return 4;
  return 1;
}

bool is_continuation(unsigned byte) { return byte >= 0x80 && byte <= 0xbf; }

// Returns the ASCII character of the UTF-8 character of `size` bytes at
// `line`, or NUL: U+FF03 to U+FF19 are EF BC 83 to EF BC 99, × is C3 97, ÷ C3 B7.
char utf8_ascii(const char* line, std::size_t size) {
  if (size == 2 && byte_at(line, 0) == 0xc3) {
    if (byte_at(line, 1) == 0x97) return '*';
    if (byte_at(line, 1) == 0xb7) return '/';
  }
  if (size == 3 && byte_at(line, 0) == 0xef && byte_at(line, 1) == 0xbc) {
    return ascii_of(byte_at(line, 2) - 0x80);
  }
  return '\0';
}

// Returns the ASCII character of the double-byte character at `line`, or
// NUL: ＃ to ９ are A3A3 to A3B9, × is A1C1, ÷ A1C2.
char double_byte_ascii(const char* line) {
  const unsigned lead = byte_at(line, 0);
  const unsigned trail = byte_at(line, 1);
  if (lead == 0xa1 && trail == 0xc1) return '*';
  if (lead == 0xa1 && trail == 0xc2) return '/';
  if (lead == 0xa3 && trail >= 0xa0) return ascii_of(trail - 0xa0);
  return '\0';
}

bool is_lead(unsigned byte) { return byte >= 0x81 && byte <= 0xfe; }
bool is_digit(unsigned byte) { return byte >= '0' && byte <= '9'; }

// The length of the character of a double-byte encoding at `at`: four for
// GB18030's lead, digit, lead, digit; two for a lead and its trail; one else.
std::size_t double_byte_length(const char* line, std::size_t at, std::size_t length) {
  if (!is_lead(byte_at(line, at)) || at + 1 >= length) return 1;
  if (is_digit(byte_at(line, at + 1))) {
    const bool four =
        at + 3 < length && is_lead(byte_at(line, at + 2)) && is_digit(byte_at(line, at + 3));
    return four ? 4 : 1;
  }
  const unsigned trail = byte_at(line, at + 1);
  return trail >= 0x40 && trail != 0x7f && trail != 0xff ? 2 : 1;
}

}  // namespace

bool beyond_ascii(const char* bytes, std::size_t length) {
  unsigned char any = 0;  // one pass that the compiler makes wide
  for (std::size_t at = 0; at < length; ++at) any |= static_cast<unsigned char>(bytes[at]);
  return any >= 0x80;
}

LineEncoding line_encoding_for(std::string_view codeset) {
  if (codeset == "UTF-8" || codeset == "utf8") return LineEncoding::utf8;
  if (codeset.starts_with("GB") || codeset == "CP936") return LineEncoding::double_byte;
  return LineEncoding::bytes;
}

std::size_t read_as_meant(char* line, std::size_t length, LineEncoding encoding, bool& read_ascii) {
  read_ascii = false;
  if (encoding == LineEncoding::bytes) return length;
  std::size_t kept = 0;
  for (std::size_t at = 0; at < length;) {
    std::size_t size = 1;
    char ascii = '\0';
    bool skipped_whole = false;
    if (byte_at(line, at) >= 0x80) {
      if (encoding == LineEncoding::utf8) {
        size = utf8_length(byte_at(line, at));
        for (std::size_t i = 1; i < size; ++i) {
          if (at + i >= length || !is_continuation(byte_at(line, at + i))) size = 1;
        }
        ascii = utf8_ascii(line + at, size);
      } else {
        size = double_byte_length(line, at, length);
        if (size == 2) ascii = double_byte_ascii(line + at);
        skipped_whole = size == 4;
      }
    }
    if (ascii != '\0') {
      line[kept++] = ascii;
      read_ascii = true;
    } else if (skipped_whole) {
      line[kept++] = '\xff';
    } else {
      for (std::size_t i = 0; i < size; ++i) line[kept++] = line[at + i];
    }
    at += size;
  }
  return kept;
}

}  // namespace orvane
