// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/terminal.h"

namespace orvane {

// Keeps the first stream failure, copying a failed write from the queue whenever failure() is
// asked.
bool Terminal::flush() {
  const bool written = queue_.flush();
  (void)failure();
  return written;
}

void Terminal::input_failed(std::string reason) {
  // Asking failure() first lets an earlier failed write, not yet copied, win.
  if (!failure()) failure_ = StreamFailure{StreamFailure::Stream::input, std::move(reason)};
}

void Terminal::output_failed() {
  failure_ = StreamFailure{StreamFailure::Stream::output, *queue_.failure()};
}

}  // namespace orvane
