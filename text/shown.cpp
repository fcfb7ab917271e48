// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/shown.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/double_text.h"

namespace orvane {

void append_shown(std::string& shown, char c) {
  static constexpr char hex[] = "0123456789abcdef";
  // Unsigned, so that bytes from 0x80 up stay positive for the range test and as indexes into
  // `hex`.
  const auto byte = static_cast<unsigned char>(c);
  if (c == '\\') {
    shown += "\\\\";
  } else if (byte >= 0x20 && byte < 0x7f) {
    shown += c;
  } else if (c == '\t') {
    shown += "\\t";
  } else if (c == '\r') {
    shown += "\\r";
  } else if (c == '\n') {
    shown += "\\n";
  } else {
    shown.append("\\x").append(1, hex[byte >> 4]).append(1, hex[byte & 0xf]);
  }
}

// Must agree with the branch of append_shown that copies a byte unchanged, since shown_bytes
// copies these runs without calling it.
bool shown_as_is(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x7f && c != '\\';
}

// Runs of bytes shown as they are go whole.
std::string shown_bytes(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = at;
    while (end < bytes.size() && shown_as_is(bytes[end])) ++end;
    shown.append(bytes.substr(at, end - at));
    // The run stopped at a byte that needs an escape; stepping past it here keeps the loop moving
    // even when the run was empty.
    if (end < bytes.size()) append_shown(shown, bytes[end++]);
    at = end;
  }
  return shown;
}

std::string shown_char(char c) { return shown_bytes(std::string_view(&c, 1)); }

// Bytes from 0x80 up pass through, which keeps UTF-8 characters whole, and a backslash stays
// single, unlike in shown_bytes.
std::string with_controls_shown(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      append_shown(shown, c);
    } else {
      shown += c;
    }
  }
  return shown;
}

namespace {

// Writes shown_value(value) at `text` and returns its end. An integer of at
// most five digits is its digits, which no exponent form is shorter than: it
// goes without the double's shortest-form search. -0 keeps its sign.
char* write_shown_value(char* text, char* end, double value) {
  if (std::isnan(value)) return std::copy_n("nan", 3, text);
  constexpr double plain_below = 1e5;
  // The bound comes before the cast because converting a double outside long's range is undefined;
  // infinities fail it too.
  if (std::fabs(value) < plain_below) {
    const auto integer = static_cast<long>(value);
    // 2.5 becomes 2, which differs, and goes to write_double; -0 compares equal to 0, so its sign
    // needs its own test.
    if (static_cast<double>(integer) == value && !(value == 0.0 && std::signbit(value))) {
      return std::to_chars(text, end, integer).ptr;
    }
  }
  return write_double(text, end, value).ptr;
}

}  // namespace

std::string shown_value(double value) {
  char text[32];
  return {text, write_shown_value(text, text + sizeof text, value)};
}

// Each value has one possible slot, and another value that hashes there overwrites its text, which
// is why a view lasts only until the next call.
std::string_view ShownValues::of(double value) {
  // Slots compare bits, not doubles: 0 and -0 have different texts, and a nan would never equal
  // itself.
  const auto bits = bits_of(value);
  constexpr std::uint64_t spread = 0x9e3779b97f4a7c15U;  // Fibonacci hashing
  // Keeps the product's top five bits, so the index runs from 0 to 31 and has a bit in `used_`.
  const auto index = static_cast<std::size_t>((bits * spread) >> (64 - slot_bits));
  Slot& slot = slots_[index];
  const std::uint32_t mask = std::uint32_t{1} << index;
  if ((used_ & mask) == 0 || slot.bits != bits) {
    char* const start = slot.text.data();
    slot.length = static_cast<std::uint8_t>(
        write_shown_value(start, start + slot.text.size(), value) - start);
    slot.bits = bits;
    used_ |= mask;
  }
  return {slot.text.data(), slot.length};
}

}  // namespace orvane
