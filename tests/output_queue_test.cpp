// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/output_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace orvane {
namespace {

// A stream that records each write, fails when told to, and shows its hook at
// work by marking every text it queues.
class RecordingStream final : public OutputQueue::Stream {
 public:
  explicit RecordingStream(bool hooked = true) : Stream(hooked) {}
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

// The first failed write is the one told, in the stream's words; after it
// nothing more is written.
TEST(OutputQueueTest, FirstFailedWriteIsKept) {
  RecordingStream stream;
  OutputQueue queue(stream);
  queue.write_text("a");
  ASSERT_TRUE(queue.flush());
  EXPECT_FALSE(queue.failure());
  stream.failing = true;
  queue.write_text("b");
  EXPECT_FALSE(queue.flush());
  ASSERT_TRUE(queue.failure());
  EXPECT_EQ(*queue.failure(), "stream 1");
  stream.failing = false;
  queue.write_text("c");
  EXPECT_FALSE(queue.flush());
  EXPECT_EQ(stream.writes, std::vector<std::string>{"<a>"}) << "nothing after the output failed";
  EXPECT_EQ(*queue.failure(), "stream 1") << "the first failure stays";
}

// A text made in place joins the queue between the texts around it, on a
// stream without a hook; one with a hook takes none, and queues nothing.
TEST(OutputQueueTest, TextMadeWhereItGoes) {
  const auto make_answer = [](char* at) {
    constexpr std::string_view answer = "7.0000\n";
    return static_cast<std::size_t>(std::copy(answer.begin(), answer.end(), at) - at);
  };
  RecordingStream plain(false);
  OutputQueue queue(plain);
  queue.write_text("1+2*3#\n");
  EXPECT_TRUE(queue.write_made(316, make_answer));
  queue.write_text("#");
  ASSERT_TRUE(queue.flush());
  EXPECT_EQ(plain.writes, std::vector<std::string>{"1+2*3#\n7.0000\n#"});

  RecordingStream hooked;
  OutputQueue through_hook(hooked);
  EXPECT_FALSE(through_hook.write_made(316, make_answer));
  through_hook.write_text("#");
  ASSERT_TRUE(through_hook.flush());
  EXPECT_EQ(hooked.writes, std::vector<std::string>{"<#>"});
}

// Made texts fill the queue as others do: 64 KiB are written out, and a text
// longer than the queue's room makes more.
TEST(OutputQueueTest, MadeTextsFillTheQueue) {
  RecordingStream plain(false);
  OutputQueue queue(plain);
  const std::string long_text(100000, 'x');
  queue.write_text("a");
  EXPECT_TRUE(queue.write_made(long_text.size(), [&long_text](char* at) {
    std::memcpy(at, long_text.data(), long_text.size());
    return long_text.size();
  }));
  ASSERT_EQ(plain.writes.size(), 1U);
  EXPECT_EQ(plain.writes[0], "a" + long_text);
}

}  // namespace
}  // namespace orvane
