// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal layer on POSIX systems.
//
// On a terminal the calculator takes the alternate screen in bright white on
// cyan, and gives the user's screen, colours and line settings back whenever it
// leaves: at the end of input, on SIGINT, SIGQUIT, SIGTERM and SIGHUP (then it
// ends by the same signal), and on SIGTSTP (SIGCONT takes the screen again; a
// stop that the kernel discards, as it does for an orphaned process group, takes
// it again at once). Started in the background, it touches nothing until job
// control brings it to the foreground.
// There the line is read with GNU readline, for editing keys and a history.
// Where TERM is unset, empty or "dumb" no control sequence is written and the
// line is read as the terminal gives it; where
// NO_COLOR is set and not empty the colours are left alone. Off a terminal the
// commands do nothing and output is only the texts, buffered, and written out
// before any read that may wait.
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "console/key_bytes.h"
#include "console/line_editor.h"
#include "console/terminal.h"

namespace orvane {
namespace {

// What the signal handlers need, prepared before they are installed. The
// handlers only read it, and call only async-signal-safe functions.
struct SignalState {
  termios original{};  // the user's line settings
  termios active{};    // the settings in force while the calculator holds the terminal
  char enter[64]{};    // takes the calculator screen
  std::size_t enter_size = 0;
  char leave[32]{};  // gives the user's screen back
  std::size_t leave_size = 0;
  volatile std::sig_atomic_t screen_taken = 0;
  volatile std::sig_atomic_t given_back = 0;  // the user has the terminal now
  volatile std::sig_atomic_t resumed = 0;     // after a stop, for the redraw
  volatile std::sig_atomic_t resized = 0;     // the window changed its size
};
SignalState g_signal_state;

constexpr int ending_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
constexpr int key_timeout_ms = 500;  // for the rest of a key that has begun
constexpr int burst_ms = 50;         // bytes this close to a key belong to it

// Waits until `fd` is ready for `events` (a stream left non-blocking). Returns
// at once on a signal, so the caller looks again. Async-signal-safe.
void wait_until_ready(int fd, short events) {
  pollfd ready{fd, events, 0};
  (void)poll(&ready, 1, -1);
}

// Writes all of `data`; returns false, with errno set, when the output fails.
// Async-signal-safe.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_until_ready(fd, POLLOUT);
      continue;
    }
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Returns true when this process's group is the terminal's foreground group
// (or the terminal cannot say). Async-signal-safe.
bool in_foreground() {
  const pid_t foreground = tcgetpgrp(STDIN_FILENO);
  return foreground < 0 || foreground == getpgrp();
}

// Stops this process, as job control does for a program that wants the
// terminal, until its group is in the foreground. An orphaned group cannot be
// stopped, so it looks again every tenth of a second.
void wait_for_foreground() {
  while (!in_foreground()) {
    (void)kill(-getpgrp(), SIGTTIN);
    if (!in_foreground()) (void)poll(nullptr, 0, 100);
  }
}

// Gives the user's screen and line settings back, once. In the background the
// shell has its own settings in place, so they are left alone.
void give_terminal_back() {
  if (g_signal_state.given_back != 0) return;
  g_signal_state.given_back = 1;
  if (g_signal_state.screen_taken != 0) {
    (void)write_all(STDOUT_FILENO, g_signal_state.leave, g_signal_state.leave_size);
  }
  if (in_foreground()) tcsetattr(STDIN_FILENO, TCSANOW, &g_signal_state.original);
}

// Puts the calculator's line settings in force and, if the user had the screen,
// takes it again. Precondition: in the foreground.
void take_terminal_again() {
  tcsetattr(STDIN_FILENO, TCSANOW, &g_signal_state.active);
  if (g_signal_state.given_back == 0) return;
  g_signal_state.given_back = 0;
  if (g_signal_state.screen_taken != 0) {
    (void)write_all(STDOUT_FILENO, g_signal_state.enter, g_signal_state.enter_size);
  }
}

// Installs `handler`; SIGTTOU is held while it runs, so that giving the terminal
// back from the background writes instead of stopping the process.
void install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = 0;  // no restart: a blocked read returns for the redraw
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTTOU);
  sigaction(signal_number, &action, nullptr);
}

// Restores, then ends the process by the same signal with its default action.
extern "C" void on_ending_signal(int signal_number) {
  give_terminal_back();
  install(signal_number, SIG_DFL);
  (void)raise(signal_number);
}

// In the foreground the calculator's settings and screen come back; the loop
// redraws. Async-signal-safe.
void resume_after_stop() {
  if (in_foreground()) take_terminal_again();
  g_signal_state.resumed = 1;
}

// Gives the terminal back and stops by the default action, right here. The
// kernel discards the stop of an orphaned process group (the calculator as a
// window's own command); either way, once this goes on, the calculator takes
// the terminal again if it is in the foreground, and the loop redraws.
extern "C" void on_stop(int) {
  const int saved_errno = errno;
  give_terminal_back();
  install(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  (void)raise(SIGTSTP);
  install(SIGTSTP, on_stop);
  resume_after_stop();
  errno = saved_errno;
}

// Continued after any stop (Ctrl+Z, SIGSTOP, a background read).
extern "C" void on_continue(int) {
  const int saved_errno = errno;
  resume_after_stop();
  errno = saved_errno;
}

extern "C" void on_resize(int) { g_signal_state.resized = 1; }

// Holds SIGTSTP and SIGCONT while it lives, so that their handlers never see
// the calculator's settings half written.
class JobControlHeld {
 public:
  JobControlHeld() {
    sigset_t job_control;
    sigemptyset(&job_control);
    sigaddset(&job_control, SIGTSTP);
    sigaddset(&job_control, SIGCONT);
    sigprocmask(SIG_BLOCK, &job_control, &before_);
  }
  JobControlHeld(const JobControlHeld&) = delete;
  JobControlHeld& operator=(const JobControlHeld&) = delete;
  ~JobControlHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

 private:
  sigset_t before_{};
};

void copy_sequence(char* target, std::size_t capacity, std::size_t& size, const std::string& text) {
  size = text.size() < capacity ? text.size() : capacity;
  std::memcpy(target, text.data(), size);
}

bool control_sequences_allowed() {
  const char* term = std::getenv("TERM");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

bool colours_allowed() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour == nullptr || *no_colour == '\0';
}

// Converts with one iconv descriptor, opened once.
std::optional<std::string> convert(iconv_t converter, std::string_view text) {
  std::string input(text);
  std::string output(input.size() * 4 + 16, '\0');
  char* in = input.data();
  std::size_t in_left = input.size();
  char* out = output.data();
  std::size_t out_left = output.size();
  iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  const std::size_t result = iconv(converter, &in, &in_left, &out, &out_left);
  if (result == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  output.resize(output.size() - out_left);
  return output;
}

// Returns the locale's character set (LC_CTYPE only, so no number is ever read
// or written by the locale's rules).
std::string locale_codeset() {
  (void)std::setlocale(LC_CTYPE, "");
  return nl_langinfo(CODESET);
}

// The console's encoding is the locale's character set.
Encoder encoder_for(const std::string& codeset) {
  if (codeset == "UTF-8") return keep_utf8;
  iconv_t converter = iconv_open(codeset.c_str(), "UTF-8");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's documented failure value
  if (converter == reinterpret_cast<iconv_t>(-1)) return keep_utf8;
  const std::shared_ptr<void> owner(converter, [](void* open) { iconv_close(open); });
  return [owner](std::string_view text) { return convert(owner.get(), text); };
}

// Keys come in the double-byte form of the Chinese character sets (and Big5,
// which has the same shape); everywhere else the terminal is taken for UTF-8.
KeyEncoding key_encoding_for(const std::string& codeset) {
  const bool double_byte =
      codeset.starts_with("GB") || codeset == "CP936" || codeset.starts_with("BIG5");
  return double_byte ? KeyEncoding::gbk : KeyEncoding::utf8;
}

bool is_regular_file(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

class PosixTerminal final : public Terminal {
 public:
  explicit PosixTerminal(bool full_screen)
      : full_screen_(full_screen),
        input_tty_(isatty(STDIN_FILENO) == 1),
        output_tty_(isatty(STDOUT_FILENO) == 1),
        input_regular_(is_regular_file(STDIN_FILENO)),
        interactive_(input_tty_ && output_tty_),
        sequences_(interactive_ && control_sequences_allowed()),
        codeset_(locale_codeset()),
        key_encoding_(key_encoding_for(codeset_)) {
    if (!interactive_) return;
    wait_for_foreground();  // the settings read now are the user's, not a shell's editor's
    prepare_signals();
    if (sequences_) editor_ = std::make_unique<LineEditor>();
  }

  ~PosixTerminal() override {
    flush();
    if (!interactive_) return;
    for (const int signal_number : ending_signals) install(signal_number, SIG_DFL);
    install(SIGTSTP, SIG_DFL);
    install(SIGCONT, SIG_DFL);
    install(SIGWINCH, SIG_DFL);
    give_terminal_back();
  }

  bool interactive() const override { return interactive_; }
  Encoder encoder() const override { return encoder_for(codeset_); }
  // A terminal on the output takes the byte for "shift out" whatever the input is.
  bool frame_as_glyph() const override { return output_tty_; }

  std::ptrdiff_t read_input(char* buffer, std::size_t size) override {
    if (editor_) return read_edited(buffer, size);
    come_back();  // a resumption while the line was being worked on
    if (!input_regular_) flush();
    const std::ptrdiff_t count = read_within(buffer, size, -1);
    if (count < 0) fail(StreamFailure::Stream::input);
    return count;
  }

  void write_text(std::string_view text) override {
    pending_.append(text);
    if (interactive_ && full_screen_) screen_.append(text);
    if (pending_.size() >= 1 << 16) flush();
  }

  bool flush() override {
    if (!pending_.empty() && !output_failed() &&
        !write_all(STDOUT_FILENO, pending_.data(), pending_.size())) {
      fail(StreamFailure::Stream::output);  // and nothing more is written
    }
    pending_.clear();
    return !output_failed();
  }

  const std::optional<StreamFailure>& failure() const override { return failure_; }

  void set_colours() override {
    if (!sequences_) return;
    pending_.append(g_signal_state.enter, g_signal_state.enter_size);
    g_signal_state.screen_taken = 1;
  }

  void clear_screen() override {
    if (!interactive_) return;
    screen_.clear();
    pending_.append(sequences_ ? "\x1b[H\x1b[2J" : "\n");
  }

  void wait_for_key(std::string_view line) override {
    if (!interactive_) return;
    write_text(line);
    flush();
    termios raw = g_signal_state.original;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    set_mode(raw);
    read_one_key();
    set_mode(g_signal_state.original);
  }

  void discard_typed_ahead() override {
    if (input_tty_) tcflush(STDIN_FILENO, TCIFLUSH);
  }

 private:
  void prepare_signals() const {
    tcgetattr(STDIN_FILENO, &g_signal_state.original);
    g_signal_state.active = g_signal_state.original;
    const std::string colours = colours_allowed() ? "\x1b[97;46m" : "";
    copy_sequence(g_signal_state.enter, sizeof g_signal_state.enter, g_signal_state.enter_size,
                  "\x1b[?1049h" + colours + "\x1b[H\x1b[2J");
    // Bracketed paste off too, in case readline had it on when a signal came.
    copy_sequence(g_signal_state.leave, sizeof g_signal_state.leave, g_signal_state.leave_size,
                  std::string(sequences_ ? "\x1b[?2004l" : "") + "\x1b[0m\x1b[?1049l");
    for (const int signal_number : ending_signals) install(signal_number, on_ending_signal);
    install(SIGTSTP, on_stop);
    install(SIGCONT, on_continue);
    install(SIGWINCH, on_resize);
  }

  // Hands out the line readline reads, with its line feed, in pieces of at most
  // `size` bytes. Readline prepares the terminal for each line and undoes it
  // after; while it reads, its settings are the ones to take back after a stop.
  // What is queued is written once readline has prepared the terminal.
  std::ptrdiff_t read_edited(char* buffer, std::size_t size) {
    if (edited_at_ == edited_.size()) {
      come_back();
      // The prompt shows only once readline has the terminal, so that no key
      // typed after it meets the line settings of between lines (where Ctrl+D
      // would be taken by the terminal itself and lost).
      const LineEditor::Hooks hooks{[this] {
                                      {
                                        const JobControlHeld held;
                                        tcgetattr(STDIN_FILENO, &g_signal_state.active);
                                      }
                                      flush();
                                    },
                                    [this] { interrupted_while_editing(); }};
      const std::optional<std::string> line = editor_->read_line(hooks);
      {
        const JobControlHeld held;
        g_signal_state.active = g_signal_state.original;
      }
      if (!line) return 0;
      edited_ = *line + "\n";
      edited_at_ = 0;
    }
    const std::size_t count = std::min(size, edited_.size() - edited_at_);
    std::memcpy(buffer, edited_.data() + edited_at_, count);
    edited_at_ += count;
    return static_cast<std::ptrdiff_t>(count);
  }

  // After a stop the screen and then the half-typed line are drawn again; a new
  // window size goes to readline.
  void interrupted_while_editing() {
    if (g_signal_state.resumed != 0) {
      (void)std::fflush(stdout);
      come_back();
      LineEditor::redraw();
    }
    if (g_signal_state.resized != 0) {
      g_signal_state.resized = 0;
      LineEditor::resize();
    }
  }

  static void set_mode(const termios& mode) {
    const JobControlHeld held;
    g_signal_state.active = mode;
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }

  bool output_failed() const {
    return failure_ && failure_->stream == StreamFailure::Stream::output;
  }

  // Records the first failure, in the words of errno.
  void fail(StreamFailure::Stream stream) {
    if (!failure_) failure_ = StreamFailure{stream, std::strerror(errno)};
  }

  // After a stop: waits to be in the foreground, makes sure the calculator
  // holds the terminal again, and puts back what the screen showed.
  void come_back() {
    if (g_signal_state.resumed == 0) return;
    g_signal_state.resumed = 0;
    wait_for_foreground();
    {
      const JobControlHeld held;
      take_terminal_again();
    }
    if (!full_screen_) return;
    if (sequences_) pending_.append("\x1b[H\x1b[2J");
    pending_.append(screen_);
    flush();
  }

  // Reads what arrives within `timeout_ms` (-1: however long it takes); returns
  // the count, 0 at the end of input or when nothing came in time, -1 on an
  // error. A stop on the way is followed by the redraw.
  std::ptrdiff_t read_within(char* buffer, std::size_t size, int timeout_ms) {
    for (;;) {
      pollfd input{STDIN_FILENO, POLLIN, 0};
      const int ready = timeout_ms < 0 ? 1 : poll(&input, 1, timeout_ms);
      if (ready == 0) return 0;
      const ssize_t count = ready > 0 ? ::read(STDIN_FILENO, buffer, size) : -1;
      if (count >= 0) return count;
      if (errno == EINTR) {
        come_back();
      } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
        wait_until_ready(STDIN_FILENO, POLLIN);
      } else {
        return -1;
      }
    }
  }

  // Reads one key press whole: its first byte, then more while the key is
  // incomplete, up to half a second apart (an ESC alone ends by that wait);
  // then whatever follows within 50 ms, a paste or an input method's string.
  void read_one_key() {
    char bytes[64];
    std::string key;
    // A key longer than any a terminal sends is taken as whole.
    for (int wait = -1;
         key.empty() || (key.size() < sizeof bytes && !key_complete(key, key_encoding_));
         wait = key_timeout_ms) {
      const std::ptrdiff_t count = read_within(bytes, sizeof bytes, wait);
      if (count < 0) fail(StreamFailure::Stream::input);
      if (count <= 0) return;
      key.append(bytes, static_cast<std::size_t>(count));
    }
    while (read_within(bytes, sizeof bytes, burst_ms) > 0) {
    }
  }

  const bool full_screen_;
  const bool input_tty_;
  const bool output_tty_;
  const bool input_regular_;
  const bool interactive_;
  const bool sequences_;
  const std::string codeset_;
  const KeyEncoding key_encoding_;
  std::optional<StreamFailure> failure_;
  std::string pending_;                 // output not yet written
  std::string screen_;                  // what was written since the screen was last cleared
  std::unique_ptr<LineEditor> editor_;  // on a terminal that takes control sequences
  std::string edited_;                  // the last line from the editor, with its line feed
  std::size_t edited_at_ = 0;           // how much of it has been handed out
};

}  // namespace

std::unique_ptr<Terminal> open_terminal(bool full_screen) {
  return std::make_unique<PosixTerminal>(full_screen);
}

}  // namespace orvane
