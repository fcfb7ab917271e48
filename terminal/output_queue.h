// SPDX-License-Identifier: GPL-3.0-or-later
// Output on its way to standard output, for both platforms: text queued and
// written out in large pieces, and the first write that failed.
#pragma once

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
  explicit OutputQueue(Stream& stream) : stream_(stream) {}

  // Queues a text through the stream's hook, if it has one; writes out once
  // 64 KiB wait.
  void write_text(std::string_view text) {
    if (stream_.hooked()) {
      stream_.queue(text, pending_);
    } else {
      pending_.append(text);
    }
    if (pending_.size() >= large) flush();
  }
  // Queues bytes as they are (control sequences), past the hook.
  void write_bytes(std::string_view bytes) { pending_.append(bytes); }
  // Queues bytes as they are, past the hook, as write_text writes out.
  void write_data(std::string_view bytes) {
    pending_.append(bytes);
    if (pending_.size() >= large) flush();
  }
  // Writes out what is queued; returns false when a write has failed.
  bool flush();
  // Returns the system's words for the first write that failed, if one did.
  // After it nothing more is written.
  const std::optional<std::string>& failure() const { return failure_; }

 private:
  static constexpr std::size_t large = std::size_t{1} << 16;

  Stream& stream_;
  std::string pending_;
  std::optional<std::string> failure_;
};

}  // namespace orvane
