// SPDX-License-Identifier: GPL-3.0-or-later
// Output on its way to standard output, for both platforms: text queued and
// written out in large pieces, and the first write that failed.
#pragma once

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

class OutputQueue {
 public:
  // The platform's side: its system calls, and how a text joins the queue.
  class Stream {
   public:
    // A stream without a hook takes each text as it is, with no call to queue().
    explicit Stream(bool hooked = true) : hooked_(hooked) {}
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream() = default;
    // Writes all of `bytes`; returns false when the stream failed.
    virtual bool write_all(std::string_view bytes) = 0;
    // Returns the system's words, in UTF-8, for the failure just met.
    virtual std::string last_error() const = 0;
    // Adds `text` to `pending` as the platform writes it; as it is here.
    virtual void queue(std::string_view text, std::string& pending) { pending.append(text); }
    bool hooked() const { return hooked_; }

   private:
    bool hooked_;
  };

  // Queues for `stream`, which must outlive the queue.
  explicit OutputQueue(Stream& stream) : stream_(stream), buffer_(first_room, '\0') {}

  // Queues a text through the stream's hook, if it has one; writes out once
  // 64 KiB wait.
  void write_text(std::string_view text) {
    if (stream_.hooked()) {
      hooked_.clear();
      stream_.queue(text, hooked_);
      append(hooked_);
    } else {
      append(text);
    }
    if (used_ >= large) flush();
  }
  // Queues a text made where it goes: `make` writes at most `most` bytes at
  // the place it is given and returns how many it wrote. Only a stream
  // without a hook takes texts so; returns false, having queued nothing,
  // for one with a hook.
  template <typename Make>
  bool write_made(std::size_t most, Make&& make) {
    if (stream_.hooked()) return false;
    make_room(most);
    used_ += make(buffer_.data() + used_);
    if (used_ >= large) flush();
    return true;
  }
  // Queues bytes as they are (control sequences), past the hook.
  void write_bytes(std::string_view bytes) { append(bytes); }
  // Queues bytes as they are, past the hook, as write_text writes out.
  void write_data(std::string_view bytes) {
    append(bytes);
    if (used_ >= large) flush();
  }
  // Writes out what is queued; returns false when a write has failed.
  bool flush();
  // Returns the system's words for the first write that failed, if one did.
  // After it nothing more is written.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  static constexpr std::size_t large = std::size_t{1} << 16;
  static constexpr std::size_t first_room = std::size_t{1} << 12;  // grown as texts come

  // Makes room for `count` more bytes: the buffer doubles, from 4 KiB, until
  // it holds what waits for a flush (64 KiB, and the text that passes them).
  void make_room(std::size_t count) {
    if (buffer_.size() - used_ < count) buffer_.resize(std::max(2 * buffer_.size(), used_ + count));
  }
  void append(std::string_view text) {
    make_room(text.size());
    std::memcpy(buffer_.data() + used_, text.data(), text.size());
    used_ += text.size();
  }

  Stream& stream_;
  // The queue: the first used_ bytes of a buffer kept at its full size, so
  // that a text can be made in it where it goes.
  std::string buffer_;
  std::size_t used_ = 0;
  std::string hooked_;  // a text as the stream's hook queues it
  std::optional<std::string> failure_;
};

}  // namespace orvane
