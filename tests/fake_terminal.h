// SPDX-License-Identifier: GPL-3.0-or-later
// A Terminal that feeds scripted input in chunks and records what is written.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "console/terminal.h"

namespace orvane::test {

class FakeTerminal final : public Terminal {
 public:
  // Each read hands out at most `chunk` bytes of `input`, and at most one line
  // when interactive.
  explicit FakeTerminal(std::string input, std::size_t chunk = 4096)
      : input_(std::move(input)), chunk_(chunk) {}

  bool interactive() const override { return interactive_; }
  Encoder encoder() const override { return keep_utf8; }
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
  void write_text(std::string_view text) override { output_ += text; }
  bool flush() override { return true; }
  const std::optional<StreamFailure>& failure() const override { return failure_; }
  void set_colours() override { output_ += "<colours>"; }
  void clear_screen() override { output_ += "<clear>"; }
  void wait_for_key(std::string_view) override { output_ += "<key>"; }
  void discard_typed_ahead() override { output_ += "<discard>"; }
  std::optional<WindowSize> window_size() const override { return window_; }
  void wait_for_more(std::string_view line) override {
    output_.append("<more ").append(line).append(">");
  }

  const std::string& output() const { return output_; }
  bool interactive_ = false;
  std::optional<StreamFailure> failure_;
  std::optional<WindowSize> window_;

 private:
  std::string input_;
  std::size_t chunk_;
  std::size_t offset_ = 0;
  std::string output_;
};

}  // namespace orvane::test
