// The terminal layer on POSIX systems.
//
// On a terminal the calculator takes the alternate screen in bright white on
// cyan, and gives the user's screen, colours and line settings back whenever it
// leaves: at the end of input, on SIGINT, SIGQUIT, SIGTERM and SIGHUP (then it
// ends by the same signal), and on SIGTSTP (SIGCONT takes the screen again).
// Where TERM is unset, empty or "dumb" no control sequence is written; where
// NO_COLOR is set and not empty the colours are left alone. Off a terminal the
// commands do nothing and output is only the texts, buffered.
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "console/terminal.h"

namespace orvane {
namespace {

// What the signal handlers need, prepared before they are installed. The
// handlers only read it, and call only async-signal-safe functions.
struct SignalState {
  termios original{};  // the user's line settings
  termios active{};    // the settings in force now
  char enter[64]{};    // takes the calculator screen
  std::size_t enter_size = 0;
  char leave[32]{};  // gives the user's screen back
  std::size_t leave_size = 0;
  volatile std::sig_atomic_t screen_taken = 0;
  volatile std::sig_atomic_t resumed = 0;  // set on SIGCONT, for the redraw
};
SignalState g_signal_state;

constexpr int ending_signals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// Writes all of `data`; returns false when the output fails. Async-signal-safe.
bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

void give_terminal_back() {
  if (g_signal_state.screen_taken != 0) {
    (void)write_all(STDOUT_FILENO, g_signal_state.leave, g_signal_state.leave_size);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &g_signal_state.original);
}

void take_terminal_again() {
  tcsetattr(STDIN_FILENO, TCSANOW, &g_signal_state.active);
  if (g_signal_state.screen_taken != 0) {
    (void)write_all(STDOUT_FILENO, g_signal_state.enter, g_signal_state.enter_size);
  }
}

void install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

// Restores, then ends the process by the same signal with its default action.
extern "C" void on_ending_signal(int signal_number) {
  give_terminal_back();
  install(signal_number, SIG_DFL, 0);
  (void)raise(signal_number);
}

extern "C" void on_stop(int) {
  give_terminal_back();
  install(SIGTSTP, SIG_DFL, 0);
  (void)raise(SIGTSTP);
}

extern "C" void on_continue(int) {
  install(SIGTSTP, on_stop, 0);
  take_terminal_again();
  g_signal_state.resumed = 1;
}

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

// The console's encoding is the locale's character set (LC_CTYPE only, so no
// number is ever read or written by the locale's rules).
Encoder locale_encoder() {
  (void)std::setlocale(LC_CTYPE, "");
  const std::string codeset = nl_langinfo(CODESET);
  if (codeset == "UTF-8") return keep_utf8;
  iconv_t converter = iconv_open(codeset.c_str(), "UTF-8");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's documented failure value
  if (converter == reinterpret_cast<iconv_t>(-1)) return keep_utf8;
  const std::shared_ptr<void> owner(converter, [](void* open) { iconv_close(open); });
  return [owner](std::string_view text) { return convert(owner.get(), text); };
}

class PosixTerminal final : public Terminal {
 public:
  PosixTerminal()
      : input_tty_(isatty(STDIN_FILENO) == 1),
        output_tty_(isatty(STDOUT_FILENO) == 1),
        interactive_(input_tty_ && output_tty_),
        sequences_(interactive_ && control_sequences_allowed()) {
    if (interactive_) prepare_signals();
  }

  ~PosixTerminal() override {
    flush();
    if (!interactive_) return;
    for (const int signal_number : ending_signals) install(signal_number, SIG_DFL, 0);
    install(SIGTSTP, SIG_DFL, 0);
    install(SIGCONT, SIG_DFL, 0);
    give_terminal_back();
  }

  bool interactive() const override { return interactive_; }
  Encoder encoder() const override { return locale_encoder(); }
  // A terminal on the output takes the byte for "shift out" whatever the input is.
  bool frame_as_glyph() const override { return output_tty_; }

  std::ptrdiff_t read_input(char* buffer, std::size_t size) override {
    redraw_if_resumed();  // a resumption while the line was being worked on
    if (input_tty_) flush();
    for (;;) {
      const ssize_t count = ::read(STDIN_FILENO, buffer, size);
      if (count >= 0) return count;
      if (errno != EINTR) return -1;
      redraw_if_resumed();
    }
  }

  void write_text(std::string_view text) override {
    pending_.append(text);
    if (interactive_) screen_.append(text);
    if (pending_.size() >= 1 << 16) flush();
  }

  bool flush() override {
    if (!output_failed_ && !write_all(STDOUT_FILENO, pending_.data(), pending_.size())) {
      output_failed_ = true;  // and nothing more is written
    }
    pending_.clear();
    return !output_failed_;
  }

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
  void prepare_signals() {
    tcgetattr(STDIN_FILENO, &g_signal_state.original);
    g_signal_state.active = g_signal_state.original;
    const std::string colours = colours_allowed() ? "\x1b[97;46m" : "";
    copy_sequence(g_signal_state.enter, sizeof g_signal_state.enter, g_signal_state.enter_size,
                  "\x1b[?1049h" + colours + "\x1b[H\x1b[2J");
    copy_sequence(g_signal_state.leave, sizeof g_signal_state.leave, g_signal_state.leave_size,
                  "\x1b[0m\x1b[?1049l");
    for (const int signal_number : ending_signals) install(signal_number, on_ending_signal, 0);
    install(SIGTSTP, on_stop, 0);
    install(SIGCONT, on_continue, 0);  // no restart: a blocked read returns for the redraw
  }

  void set_mode(const termios& mode) {
    g_signal_state.active = mode;
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }

  // Puts back, after a suspension, what the screen showed before it.
  void redraw_if_resumed() {
    if (g_signal_state.resumed == 0) return;
    g_signal_state.resumed = 0;
    pending_.append(screen_);
    flush();
  }

  // Reads the first byte of a key press, then every byte that follows it at
  // once: an escape sequence or a multi-byte character arrives as one burst.
  void read_one_key() {
    char bytes[64];
    for (;;) {
      const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
      if (count > 0) break;
      if (count == 0 || errno != EINTR) return;
      redraw_if_resumed();
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (poll(&input, 1, 50) > 0 && (input.revents & POLLIN) != 0) {
      if (::read(STDIN_FILENO, bytes, sizeof bytes) <= 0) return;
    }
  }

  const bool input_tty_;
  const bool output_tty_;
  const bool interactive_;
  const bool sequences_;
  bool output_failed_ = false;
  std::string pending_;  // output not yet written
  std::string screen_;   // what was written since the screen was last cleared
};

}  // namespace

std::unique_ptr<Terminal> open_terminal() { return std::make_unique<PosixTerminal>(); }

}  // namespace orvane
