// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/output_queue.h"

namespace orvane {

void OutputQueue::write_text(std::string_view text) {
  stream_.queue(text, pending_);
  if (pending_.size() >= large) flush();
}

// What is queued after an output failure is dropped: the stream is gone.
bool OutputQueue::flush() {
  if (!pending_.empty() && !output_failed() && !stream_.write_all(pending_)) {
    fail(StreamFailure::Stream::output);
  }
  pending_.clear();
  return !output_failed();
}

void OutputQueue::fail(StreamFailure::Stream stream) {
  if (!failure_) failure_ = StreamFailure{stream, stream_.last_error()};
}

}  // namespace orvane
