// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/output_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

// A stream that records each write, fails when told to, and shows its hook at
// work by marking every text it queues.
class RecordingStream final : public OutputQueue::Stream {
 public:
  bool write_all(std::string_view bytes) override {
    if (failing) return false;
    writes.emplace_back(bytes);
    return true;
  }
  std::string last_error() const override { return "stream " + std::to_string(writes.size()); }
  void queue(std::string_view text, std::string& pending) override {
    pending.append("<").append(text).append(">");
  }

  std::vector<std::string> writes;
  bool failing = false;
};

TEST(OutputQueueTest, TextsGoThroughTheHookAndBytesAsTheyAre) {
  RecordingStream stream;
  OutputQueue queue(stream);
  queue.write_text("1+2");
  queue.write_bytes("\x1b[H");
  queue.write_text("3");
  EXPECT_TRUE(stream.writes.empty()) << "nothing is written before a flush";
  EXPECT_TRUE(queue.flush());
  EXPECT_EQ(stream.writes, std::vector<std::string>{"<1+2>\x1b[H<3>"});
  EXPECT_TRUE(queue.flush());
  EXPECT_EQ(stream.writes.size(), 1U) << "an empty queue writes nothing";
}

// Small texts wait; 64 KiB waiting are written out in one piece.
TEST(OutputQueueTest, LargeQueueIsWrittenOut) {
  RecordingStream stream;
  OutputQueue queue(stream);
  const std::string text(1000, 'x');  // 1002 bytes queued, with the hook's marks
  for (int i = 0; i < 65; ++i) queue.write_text(text);
  EXPECT_TRUE(stream.writes.empty()) << "65,130 bytes still wait";
  queue.write_text(text);
  ASSERT_EQ(stream.writes.size(), 1U);
  EXPECT_EQ(stream.writes[0].size(), 66U * 1002U);
}

// The first failure is the one told; after an output failure nothing more is
// written, while an input failure leaves the output going.
TEST(OutputQueueTest, FirstFailureIsKept) {
  RecordingStream stream;
  OutputQueue queue(stream);
  queue.write_text("a");
  ASSERT_TRUE(queue.flush());
  queue.fail(StreamFailure::Stream::input);
  queue.write_text("b");
  EXPECT_TRUE(queue.flush());
  ASSERT_TRUE(queue.failure());
  EXPECT_EQ(queue.failure()->stream, StreamFailure::Stream::input);
  EXPECT_EQ(queue.failure()->reason, "stream 1");
  EXPECT_EQ(stream.writes.size(), 2U);

  RecordingStream failing;
  OutputQueue broken(failing);
  failing.failing = true;
  broken.write_text("c");
  EXPECT_FALSE(broken.flush());
  ASSERT_TRUE(broken.failure());
  EXPECT_EQ(broken.failure()->stream, StreamFailure::Stream::output);
  failing.failing = false;
  broken.write_text("d");
  EXPECT_FALSE(broken.flush());
  EXPECT_TRUE(failing.writes.empty()) << "nothing after the output failed";
  broken.fail(StreamFailure::Stream::input);
  EXPECT_EQ(broken.failure()->stream, StreamFailure::Stream::output) << "the first failure stays";
}

}  // namespace
}  // namespace orvane
