// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program on a pseudo-terminal of its own and reads the raw bytes it
// writes there, as a terminal would receive them.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child_process.h"

// The program a session runs when none is named: the calculator of the build
// (tests that run another program name it).
#ifndef ORVANE_BINARY
#define ORVANE_BINARY ""
#endif

namespace orvane::test {

class PtySession {
 public:
  // Starts the calculator (or `command`) on a new pseudo-terminal; with
  // `input_file`, its standard input is that file instead of the terminal.
  explicit PtySession(std::vector<std::string> env, const std::string& input_file = "",
                      std::vector<std::string> command = {ORVANE_BINARY},
                      winsize size = {24, 80, 0, 0}) {
    std::vector<char*> argv = c_strings(command);
    std::vector<char*> envp = c_strings(env);
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      const rlimit no_core{0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      if (!input_file.empty()) {
        const int input = open(input_file.c_str(), O_RDONLY);
        dup2(input, STDIN_FILENO);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;
  ~PtySession() {
    if (status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }

  // The bound of a wait for what should come: only a failure takes it, so it
  // is long enough for a loaded machine and a sanitizer build.
  static constexpr std::chrono::seconds failure_bound{20};

  // Reads until `needle` shows up past what earlier waits consumed; returns
  // false when it has not within `bound`. A check that something does not
  // come gives a shorter bound.
  bool wait_for(std::string_view needle,
                std::chrono::milliseconds bound = std::chrono::milliseconds(failure_bound)) {
    return !wait_for_first({needle}, bound).empty();
  }

  // Reads until one of `needles` shows up past what earlier waits consumed,
  // consumes up to the first that shows and returns it; returns an empty
  // view when none has within `bound`.
  std::string_view wait_for_first(
      std::initializer_list<std::string_view> needles,
      std::chrono::milliseconds bound = std::chrono::milliseconds(failure_bound)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
      std::size_t first = std::string::npos;
      std::string_view found;
      for (const std::string_view needle : needles) {
        const std::size_t at = output_.find(needle, consumed_);
        if (at < first) {
          first = at;
          found = needle;
        }
      }
      if (first != std::string::npos) {
        consumed_ = first + found.size();
        return found;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !read_some(static_cast<int>(left.count()))) return {};
    }
  }

  // Reads until `needle` shows up and none of `stale` follows it within 200
  // ms: a screen drawn again (after a new window size) repeats what it showed,
  // so a needle followed by what came after it then is not the fresh one.
  // Returns false when no fresh needle came within five tries, or within
  // `bound` of one.
  bool wait_for_fresh(std::string_view needle, std::initializer_list<std::string_view> stale,
                      std::chrono::milliseconds bound = std::chrono::milliseconds(failure_bound)) {
    for (int tries = 0; tries < 5; ++tries) {
      if (!wait_for(needle, bound)) return false;
      const std::string after = quiet_for(200);
      bool fresh = true;
      for (const std::string_view piece : stale) fresh = fresh && after.find(piece) == after.npos;
      if (fresh) return true;
    }
    return false;
  }

  // Returns what arrives within `ms` milliseconds past what was consumed.
  std::string quiet_for(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (!read_some(static_cast<int>(left.count()) + 1)) break;
    }
    return output_.substr(consumed_);
  }

  void send(std::string_view keys) const {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  void signal(int signal_number) const { kill(pid_, signal_number); }

  // Reads the rest of the output and returns the exit status; a program that
  // has not ended 20 seconds after its output did is killed (and so fails).
  int wait_exit() {
    while (read_some(20000)) {
    }
    for (int tries = 0; tries < 200; ++tries) {
      if (waitpid(pid_, &status_, WNOHANG) == pid_) return status_;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    return status_;
  }

  // The line settings of the terminal, as the program left them.
  termios settings() const {
    termios mode{};
    tcgetattr(master_, &mode);
    return mode;
  }

  const std::string& output() const { return output_; }
  std::string unconsumed() const { return output_.substr(consumed_); }

 private:
  bool read_some(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO once the program has closed the terminal
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int status_ = -1;
  std::string output_;
  std::size_t consumed_ = 0;
};

}  // namespace orvane::test
