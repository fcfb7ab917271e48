// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/output_queue.h"

namespace orvane {

// What is queued after a failed write is dropped: the stream is gone.
bool OutputQueue::flush() {
  if (used_ != 0 && !failure_ && !stream_.write_all(std::string_view(buffer_.data(), used_))) {
    failure_ = stream_.last_error();
  }
  used_ = 0;
  return !failure_;
}

}  // namespace orvane
