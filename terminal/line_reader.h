// SPDX-License-Identifier: GPL-3.0-or-later
// Splits the input into lines of at most 255 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "terminal/terminal.h"

namespace orvane {

inline constexpr std::size_t line_capacity = 256;  // 255 bytes and the NUL
using LineBuffer = std::array<char, line_capacity>;

class LineReader {
 public:
  explicit LineReader(Terminal& terminal)
      : terminal_(terminal),
        buffer_(std::make_unique_for_overwrite<char[]>(buffer_size)),
        encoding_(terminal.line_encoding()),
        edited_(terminal.edits_lines()) {}
  // Reads the lines of `given` in place of the input, by the same rules; the
  // terminal is never read.
  LineReader(Terminal& terminal, std::string_view given);

  // Reads the next line into `line`: the bytes up to the line feed, without it
  // and without a carriage return right before it, cut to the first 255 bytes,
  // then a NUL. The rest of a longer line is skipped. A last line without a line
  // feed counts. Returns false, at the end of input, when no byte was left.
  // The line is read as meant in the terminal's line encoding (line_as_read),
  // after the cut: the limit counts the bytes as they came.
  bool read_line(LineBuffer& line);
  // Returns true when the last line held a full-width form read as ASCII.
  bool read_full_width() const { return read_full_width_; }
  // Drops what has been read from the input and not handed out yet (but for
  // given lines), and what has been typed ahead.
  void discard_read_ahead();

 private:
  static constexpr std::size_t buffer_size = 1 << 16;  // on the heap: stacks may be small

  // Reads more input into the buffer; returns false at the end of input.
  bool read_more();
  // Ends the line at `length`, read as meant where it holds more than ASCII;
  // `ascii` where what it came from is known to be ASCII.
  void end_line(LineBuffer& line, std::size_t length, bool ascii) {
    read_full_width_ = false;
    if (!ascii && beyond_ascii(line.data(), length)) [[unlikely]] {
      length = read_as_meant(line.data(), length, encoding_, read_full_width_);
    }
    line[length] = '\0';
  }
  // Reads the line whatever its length and wherever the buffer ends.
  bool read_line_across(LineBuffer& line);
  // Reads the next line from the line editor, which hands each whole.
  bool read_edited(LineBuffer& line);

  Terminal& terminal_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool at_end_ = false;
  const LineEncoding encoding_;
  bool read_full_width_ = false;
  bool buffer_ascii_ = true;  // the buffer holds ASCII only, or nothing to read as meant
  const bool edited_;         // lines come whole from the line editor, not through the buffer
  bool given_ = false;        // the lines were given: what is read ahead is theirs
  std::string typed_;         // the line editor's last line
  std::size_t typed_at_ = 1;  // where its part not yet handed out starts; past its end: none
};

}  // namespace orvane
