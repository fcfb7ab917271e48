// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/line_reader.h"

#include <algorithm>
#include <cstring>

namespace orvane {

LineReader::LineReader(Terminal& terminal, std::string_view given)
    : terminal_(terminal),
      buffer_(std::make_unique_for_overwrite<char[]>(std::max(buffer_size, given.size()))),
      end_(given.size()),
      at_end_(true),
      encoding_(terminal.line_encoding()),
      buffer_ascii_(encoding_ == LineEncoding::bytes || !beyond_ascii(given.data(), given.size())),
      edited_(false),
      given_(true) {
  std::memcpy(buffer_.get(), given.data(), given.size());
}

bool LineReader::read_more() {
  if (at_end_) return false;
  const std::ptrdiff_t count = terminal_.read_input(buffer_.get(), buffer_size);
  if (count <= 0) {
    at_end_ = true;  // never read again: a terminal's end of input is not lasting
    return false;
  }
  begin_ = 0;
  end_ = static_cast<std::size_t>(count);
  buffer_ascii_ = encoding_ == LineEncoding::bytes || !beyond_ascii(buffer_.get(), end_);
  return true;
}

// The common line is whole in the buffer and fits: one search, one copy.
bool LineReader::read_line(LineBuffer& line) {
  constexpr std::size_t room = line_capacity - 1;
  if (begin_ < end_) {
    const char* start = buffer_.get() + begin_;
    const auto* feed =
        static_cast<const char*>(std::memchr(start, '\n', std::min(end_ - begin_, room + 1)));
    if (feed != nullptr) {
      auto length = static_cast<std::size_t>(feed - start);  // at most 255
      std::memcpy(line.data(), start, length);
      begin_ += length + 1;
      if (length > 0 && line[length - 1] == '\r') --length;
      end_line(line, length, buffer_ascii_);
      return true;
    }
  }
  return read_line_across(line);
}

bool LineReader::read_line_across(LineBuffer& line) {
  if (edited_) return read_edited(line);
  constexpr std::size_t room = line_capacity - 1;
  std::size_t stored = 0;  // bytes kept in `line`
  std::size_t seen = 0;    // bytes of the line so far, kept or not
  while (begin_ < end_ || read_more()) {
    const char* start = buffer_.get() + begin_;
    const auto* feed = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
    const std::size_t chunk =
        feed != nullptr ? static_cast<std::size_t>(feed - start) : end_ - begin_;
    const std::size_t kept = std::min(chunk, room - stored);
    std::memcpy(line.data() + stored, start, kept);
    stored += kept;
    seen += chunk;
    begin_ += chunk;
    if (feed != nullptr) {
      ++begin_;
      if (seen == stored && stored > 0 && line[stored - 1] == '\r') --stored;
      end_line(line, stored, encoding_ == LineEncoding::bytes);
      return true;
    }
  }
  end_line(line, stored, encoding_ == LineEncoding::bytes);
  return seen > 0;
}

// The editor's line is the line, cut to 255 bytes in the one copy; a line
// feed typed into it (quoted) ends a line there, as it would in the bytes.
bool LineReader::read_edited(LineBuffer& line) {
  constexpr std::size_t room = line_capacity - 1;
  if (typed_at_ > typed_.size()) {
    if (at_end_ || !terminal_.read_edited_line(typed_)) {
      at_end_ = true;
      return false;
    }
    typed_at_ = 0;
  }
  const std::size_t feed = std::min(typed_.find('\n', typed_at_), typed_.size());
  const std::size_t seen = feed - typed_at_;
  std::size_t length = std::min(seen, room);
  std::memcpy(line.data(), typed_.data() + typed_at_, length);
  typed_at_ = feed + 1;
  if (seen == length && length > 0 && line[length - 1] == '\r') --length;
  end_line(line, length, encoding_ == LineEncoding::bytes);
  return true;
}

void LineReader::discard_read_ahead() {
  if (given_) {
    terminal_.discard_typed_ahead();
    return;
  }
  begin_ = end_ = 0;
  typed_at_ = typed_.size() + 1;
  terminal_.discard_typed_ahead();
}

}  // namespace orvane
