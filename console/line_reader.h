// SPDX-License-Identifier: GPL-3.0-or-later
// Splits the input into lines of at most 255 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "console/terminal.h"

namespace orvane {

inline constexpr std::size_t line_capacity = 256;  // 255 bytes and the NUL
using LineBuffer = std::array<char, line_capacity>;

class LineReader {
 public:
  explicit LineReader(Terminal& terminal)
      : terminal_(terminal), buffer_(std::make_unique_for_overwrite<char[]>(buffer_size)) {}

  // Reads the next line into `line`: the bytes up to the line feed, without it
  // and without a carriage return right before it, cut to the first 255 bytes,
  // then a NUL. The rest of a longer line is skipped. A last line without a line
  // feed counts. Returns false, at the end of input, when no byte was left.
  bool read_line(LineBuffer& line);
  // Drops what has been read from the input and not handed out yet, and what
  // has been typed ahead.
  void discard_read_ahead();

 private:
  static constexpr std::size_t buffer_size = 1 << 16;  // on the heap: stacks may be small

  bool fill();
  // Reads the line whatever its length and wherever the buffer ends.
  bool read_line_across(LineBuffer& line);

  Terminal& terminal_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
};

}  // namespace orvane
