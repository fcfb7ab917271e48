// SPDX-License-Identifier: GPL-3.0-or-later
// How a line's bytes and the values made of it are shown, the same on every
// platform and in every encoding: in the trace, the stepper and the rewrite.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// Returns the bytes as they are shown: printable ASCII as it is but the
// backslash, which is doubled, and every other byte as a visible escape (\t,
// \r, \n, \xHH), the same on every platform and in every encoding, so that a
// shown line reads back to exactly its bytes.
std::string shown_bytes(std::string_view bytes);

// Returns `text` (UTF-8 that others wrote: a learner's cell, a name) with
// its control bytes as shown_bytes shows them and the rest as it is, so
// that nothing of it acts on a terminal.
std::string with_controls_shown(std::string_view text);

// Returns true where shown_bytes shows the byte `c` as it is.
bool shown_as_is(char c);

// Returns the byte `c` as shown_bytes shows it.
std::string shown_char(char c);

// Appends the byte `c` to `shown` as shown_bytes shows it.
void append_shown(std::string& shown, char c);

// Returns the shortest decimal text that reads back as `value`; inf, -inf and
// nan as the answer shows them.
std::string shown_value(double value);

// The texts of the values a line's views show, each made once where it can
// be: a value shows in the action that made it and on the stack after it.
// The texts stand in the slots themselves: making one allocates nothing.
class ShownValues {
 public:
  // Returns shown_value(value), valid until the next call.
  std::string_view of(double value);

 private:
  static constexpr int slot_bits = 5;
  static constexpr std::size_t longest = 24;  // "-2.2250738585072014e-308"
  // A slot is read only once its bit in used_ is set: a line's values
  // start with nothing to clear but that word.
  struct Slot {
    std::uint64_t bits;
    std::uint8_t length;
    std::array<char, longest> text;
  };
  std::uint32_t used_ = 0;
  static_assert(sizeof used_ * 8 == std::size_t{1} << slot_bits, "a bit a slot");
  std::array<Slot, std::size_t{1} << slot_bits> slots_;  // NOLINT(*-member-init): see used_
};

}  // namespace orvane
