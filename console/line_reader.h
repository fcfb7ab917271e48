// Splits the input into lines of at most 255 bytes.
#pragma once

#include <array>
#include <cstddef>

#include "console/terminal.h"

namespace orvane {

inline constexpr std::size_t line_capacity = 256;  // 255 bytes and the NUL
using LineBuffer = std::array<char, line_capacity>;

class LineReader {
 public:
  explicit LineReader(Terminal& terminal) : terminal_(terminal) {}

  // Reads the next line into `line`: the bytes up to the line feed, without it
  // and without a carriage return right before it, cut to the first 255 bytes,
  // then a NUL. The rest of a longer line is skipped. A last line without a line
  // feed counts. Returns false, at the end of input, when no byte was left.
  bool read_line(LineBuffer& line);
  // Drops what has been read from the input and not handed out yet, and what
  // has been typed ahead.
  void discard_read_ahead();
  // Returns true when the input ended on a read error.
  bool failed() const { return failed_; }

 private:
  bool fill();

  Terminal& terminal_;
  std::array<char, 1 << 16> buffer_{};
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
};

}  // namespace orvane
