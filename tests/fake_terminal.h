// SPDX-License-Identifier: GPL-3.0-or-later
// A Terminal that feeds scripted input in chunks and records what is written.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "terminal/terminal.h"

namespace orvane::test {

class FakeTerminal final : public Terminal {
 public:
  // Each read hands out at most `chunk` bytes of `input`, and at most one line
  // when interactive.
  explicit FakeTerminal(std::string input, std::size_t chunk = 4096)
      : Terminal(record_), input_(std::move(input)), chunk_(chunk) {}

  bool interactive() const override { return interactive_; }
  const Encoding& encoding() const override { return encoding_; }
  LineEncoding line_encoding() const override { return line_encoding_; }
  bool frame_as_glyph() const override { return interactive_; }
  std::ptrdiff_t read_input(char* buffer, std::size_t size) override {
    std::size_t count = std::min({size, chunk_, input_.size() - offset_});
    if (interactive_) {  // a terminal hands out one line per read
      const std::size_t feed = input_.find('\n', offset_);
      if (feed != std::string::npos) count = std::min(count, feed + 1 - offset_);
    }
    std::memcpy(buffer, input_.data() + offset_, count);
    offset_ += count;
    return static_cast<std::ptrdiff_t>(count);
  }
  // With `edited_`, the input's lines come whole, as from a line editor.
  bool edits_lines() const override { return edited_; }
  bool read_edited_line(std::string& line) override {
    if (offset_ >= input_.size()) return false;
    const std::size_t feed = std::min(input_.find('\n', offset_), input_.size());
    line = input_.substr(offset_, feed - offset_);
    offset_ = feed + 1;
    return true;
  }
  void take_screen() override { record_.output += "<colours>"; }
  void clear_screen() override { record_.output += "<clear>"; }
  void wait_for_key(std::string_view, bool after_keys) override {
    record_.output += after_keys ? "<key after keys>" : "<key>";
  }
  void discard_typed_ahead() override { record_.output += "<discard>"; }
  std::optional<WindowSize> window_size() const override { return window_; }
  bool draws_views() const override { return interactive_; }
  void write_marked(std::string_view utf8) override {
    record_.output.append("[").append(utf8).append("]");
  }
  void start_row(std::size_t row) override {
    record_.output.append("<row ").append(std::to_string(row)).append(">");
  }
  Key read_key() override {
    if (keys_.empty()) return {Key::Kind::end_of_input};
    const Key key = keys_.front();
    keys_.erase(keys_.begin());
    if (key.kind == Key::Kind::resized && resized_to_) window_ = resized_to_;
    return key;
  }
  MoreKey wait_for_more(std::string_view line) override {
    record_.output.append("<more ").append(line).append(">");
    if (more_keys_.empty()) return MoreKey::page;
    const MoreKey key = more_keys_.front();
    more_keys_.erase(more_keys_.begin());
    if (key == MoreKey::resized && resized_to_) window_ = resized_to_;
    return key;
  }

  const std::string& output() const { return record_.output; }
  bool interactive_ = false;
  bool edited_ = false;
  std::optional<WindowSize> window_;
  std::vector<MoreKey> more_keys_;        // the keys at the "more" lines, in turn; then Space
  std::vector<Key> keys_;                 // the keys a view reads, in turn; then the end
  std::optional<WindowSize> resized_to_;  // the window after MoreKey::resized
  Encoding encoding_;
  LineEncoding line_encoding_ = LineEncoding::utf8;

 private:
  // Keeps every text the moment it is queued.
  struct Record final : OutputQueue::Stream {
    bool write_all(std::string_view) override { return true; }
    std::string last_error() const override { return {}; }
    void queue(std::string_view text, std::string&) override { output.append(text); }
    std::string output;
  };

  std::string input_;
  std::size_t chunk_;
  std::size_t offset_ = 0;
  Record record_;
};

}  // namespace orvane::test
