// SPDX-License-Identifier: GPL-3.0-or-later
// Drives a program on a terminal of a tmux server of its own: what the screen
// shows, and keys typed as a person would.
#pragma once

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "scratch_folder.h"

namespace orvane::test {

class TmuxSession {
 public:
  // Starts `command` through the shell on a 100 x 30 terminal. The server's
  // socket lives in a folder of this session's own, so that no user's tmux,
  // and no other session (of this run or of another run beside it), is
  // touched; it is ended by that socket and the folder removed.
  explicit TmuxSession(const std::string& command) : socket_(folder_.path() + "/tmux") {
    run_quietly(TMUX_PROGRAM, {"-S", socket_, "-f", "/dev/null", "new-session", "-d", "-x", "100",
                               "-y", "30", command});
  }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;
  ~TmuxSession() { run_quietly(TMUX_PROGRAM, {"-S", socket_, "kill-server"}); }

  // The server's socket.
  const std::string& socket() const { return socket_; }

  // Returns the screen's text; with `with_colours`, with its SGR sequences.
  std::string screen(bool with_colours = false) const {
    std::vector<std::string> arguments{"capture-pane", "-p", "-t", "0"};
    if (with_colours) arguments.emplace_back("-e");
    return tmux(arguments);
  }
  // Types `keys`, in tmux send-keys notation ("Enter", "C-z", or text).
  void keys(const std::vector<std::string>& keys) const {
    std::vector<std::string> arguments{"send-keys", "-t", "0"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    tmux(arguments);
  }
  // Returns the value of a tmux format for the pane, such as "#{alternate_on}".
  std::string pane(const std::string& format) const {
    std::string value = tmux({"display-message", "-p", "-t", "0", format});
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  // The line settings of the pane's terminal as they stand, as the program
  // in its foreground has set them.
  termios line_settings() const {
    termios mode{};
    const int terminal = open(pane("#{pane_tty}").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (terminal >= 0) {
      tcgetattr(terminal, &mode);
      close(terminal);
    }
    return mode;
  }
  // Waits up to 20 seconds for the screen to satisfy `ready`.
  template <typename Ready>
  bool wait(Ready ready, bool with_colours = false) const {
    for (int i = 0; i < 200; ++i) {
      if (ready(screen(with_colours))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // Waits for `text` to show on the screen.
  bool wait_for(const std::string& text) const {
    return wait([&](const std::string& s) { return s.find(text) != std::string::npos; });
  }

 private:
  std::string tmux(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), {"-S", socket_});
    return run_program(TMUX_PROGRAM, "", inherited_env({"TERM=xterm-256color"}), Feed::file,
                       arguments)
        .output;
  }

  ScratchFolder folder_;
  std::string socket_;
};

}  // namespace orvane::test
