// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/output_queue.h"

namespace orvane {

// What is queued after a failed write is dropped: the stream is gone.
bool OutputQueue::flush() {
  if (!pending_.empty() && !failure_ && !stream_.write_all(pending_)) {
    failure_ = stream_.last_error();
  }
  pending_.clear();
  return !failure_;
}

}  // namespace orvane
