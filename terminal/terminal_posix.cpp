// SPDX-License-Identifier: GPL-3.0-or-later
// The Terminal of a POSIX system: its standard streams, the pause, and the
// line read with GNU readline. The terminal's ownership across signals and
// stops is terminal_owner's; the encoding is the locale's, through iconv.
//
// On a terminal (standard input and output both one) the calculator takes the
// alternate screen in its colours, reads each line with the line editor, and
// after a stop draws again what the screen showed. Where TERM is unset, empty
// or "dumb" it writes no control sequence and reads the line as the terminal
// gives it; where NO_COLOR is set and not empty it leaves the colours alone.
// Off a terminal the commands do nothing, and the output is only the texts,
// buffered, and written out before any read that may wait.
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "terminal/interactive_library.h"
#include "terminal/key_bytes.h"
#include "terminal/key_meaning.h"
#include "terminal/line_editor.h"
#include "terminal/line_reader.h"
#include "terminal/output_queue.h"
#include "terminal/screen_colours.h"
#include "terminal/screen_sequences.h"
#include "terminal/terminal.h"
#include "terminal/terminal_owner.h"
#include "text/encoding.h"
#include "text/message_streams.h"
#include "text/messages.h"

namespace orvane {
namespace {

constexpr int key_timeout_ms = 500;  // for the rest of a key that has begun
constexpr int burst_ms = 50;         // bytes this close to a key belong to it
constexpr int pause_deaf_ms = 500;   // after keys, the pause takes none this soon

// Holds the signals that ask for a redraw (a new window size, a resumption)
// from its making until its end; `before` is the mask to wait with, which
// lets them in as the wait begins.
class RedrawSignalsHeld {
 public:
  RedrawSignalsHeld() {
    sigset_t redraws;
    sigemptyset(&redraws);
    sigaddset(&redraws, SIGWINCH);
    sigaddset(&redraws, SIGCONT);
    pthread_sigmask(SIG_BLOCK, &redraws, &before_);
  }
  RedrawSignalsHeld(const RedrawSignalsHeld&) = delete;
  RedrawSignalsHeld& operator=(const RedrawSignalsHeld&) = delete;
  ~RedrawSignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  const sigset_t& before() const { return before_; }

 private:
  sigset_t before_{};
};

// A terminal takes control sequences unless TERM is unset, empty or "dumb",
// or ACCESSIBLE is set and not empty: a screen reader's user gets the
// answers one after another, with no screen taken, colour or clearing, as a
// dumb terminal gets them.
bool control_sequences_allowed() {
  const char* term = std::getenv("TERM");
  const char* accessible = std::getenv("ACCESSIBLE");
  return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0 &&
         (accessible == nullptr || *accessible == '\0');
}

// Returns whether the interactive library is there; where it is not, says so
// on standard error: the terminal is then used as one that takes no control
// sequences, its lines read without editing.
bool interactive_library_there() {
  std::string failure;
  if (interactive_library(&failure) != nullptr) return true;
  (void)write_message(
      stderr, "orvane: " + std::string(message("line editing is off")) + ": " + failure + "\n");
  return false;
}

bool colours_allowed() {
  const char* no_colour = std::getenv("NO_COLOR");
  return no_colour == nullptr || *no_colour == '\0';
}

// Returns the locale's character set (LC_CTYPE only, so no number is ever read
// or written by the locale's rules).
std::string locale_codeset() {
  (void)std::setlocale(LC_CTYPE, "");
  return nl_langinfo(CODESET);
}

bool is_regular_file(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// Standard output, keeping on a full screen what the screen has shown since it
// was last cleared (the texts, and the lines typed), for the redraw.
class StandardOutput final : public OutputQueue::Stream {
 public:
  // Only a stream that keeps the screen needs the hook.
  explicit StandardOutput(bool keeps_screen) : Stream(keeps_screen), keeps_screen_(keeps_screen) {}

  bool write_all(std::string_view bytes) override {
    return terminal_owner::write_all(STDOUT_FILENO, bytes);
  }
  std::string last_error() const override { return system_reason(errno); }
  void queue(std::string_view text, std::string& pending) override {
    pending.append(text);
    if (keeps_screen_) screen_.append(text);
  }

  // Keeps what the terminal or the line editor echoed of a line typed.
  void echoed(std::string_view typed) {
    if (keeps_screen_) screen_.append(typed);
  }
  const std::string& screen() const { return screen_; }
  void screen_cleared() { screen_.clear(); }
  // Drops the last `bytes` kept: a line that was erased.
  void forget(std::size_t bytes) {
    screen_.resize(screen_.size() - std::min(bytes, screen_.size()));
  }

 private:
  const bool keeps_screen_;
  std::string screen_;
};

class PosixTerminal final : public Terminal {
 public:
  explicit PosixTerminal(bool full_screen)
      : Terminal(output_),
        full_screen_(full_screen),
        input_tty_(isatty(STDIN_FILENO) == 1),
        output_tty_(isatty(STDOUT_FILENO) == 1),
        input_regular_(is_regular_file(STDIN_FILENO)),
        interactive_(input_tty_ && output_tty_),
        sequences_(interactive_ && control_sequences_allowed() && interactive_library_there()),
        codeset_(locale_codeset()),
        encoding_(encoding_for(codeset_)),
        decoder_(key_encoding_for(codeset_), sequences_ ? terminal_keys() : built_in_keys()),
        output_(interactive_ && full_screen_) {
    if (!interactive_) return;
    const std::string colours(
        sequences_ && colours_allowed()
            ? colour_sequence(std::getenv("COLORTERM"), terminal_colour_count())
            : "");
    if (sequences_) screen_ = terminal_sequences();
    enter_ = screen_.enter + colours + screen_.clear;
    // Bracketed paste off too, in case readline had it on when a signal came.
    terminal_owner::take(enter_, std::string(sequences_ ? "\x1b[?2004l" : "") + screen_.leave);
    if (sequences_) editor_ = interactive_library()->line_editor(line_capacity - 1);
  }

  ~PosixTerminal() override {
    flush();
    if (interactive_) terminal_owner::release();
  }

  bool interactive() const override { return interactive_; }
  const Encoding& encoding() const override { return encoding_; }
  LineEncoding line_encoding() const override { return line_encoding_for(codeset_); }
  // A terminal on the output takes the byte for "shift out" whatever the input is.
  bool frame_as_glyph() const override { return output_tty_; }

  std::ptrdiff_t read_input(char* buffer, std::size_t size) override {
    redraw_after_interruption();  // a stop while the line was being worked on
    if (!input_regular_) flush();
    const std::ptrdiff_t count = read_within(buffer, size, -1);
    if (count < 0) input_failed(system_reason(errno));
    if (count > 0 && interactive_) output_.echoed({buffer, static_cast<std::size_t>(count)});
    return count;
  }

  bool edits_lines() const override { return editor_ != nullptr; }

  // Readline prepares the terminal for each line and undoes it after; while
  // it reads, its settings are the ones to take back after a stop. What is
  // queued is written once readline has prepared the terminal.
  bool read_edited_line(std::string& line) override {
    redraw_after_interruption();
    // The prompt shows only once readline has the terminal, so that no key
    // typed after it meets the line settings of between lines (where Ctrl+D
    // would be taken by the terminal itself and lost).
    const LineEditor::Hooks hooks{[this] {
                                    terminal_owner::record_settings();
                                    flush();
                                  },
                                  [this] { interrupted_while_editing(); },
                                  [this] { draw_screen_again(); }};
    std::optional<std::string> typed = editor_->read_line(hooks);
    terminal_owner::record_settings();  // readline has put the user's back
    if (!typed) return false;
    line = std::move(*typed);
    output_.echoed(line);
    output_.echoed("\n");
    return true;
  }

  void take_screen() override {
    if (!sequences_) return;
    write_bytes(enter_);
    terminal_owner::screen_taken();
  }

  void clear_screen() override {
    if (!interactive_) return;
    output_.screen_cleared();
    write_bytes(sequences_ ? screen_.clear : "\n");
  }

  // After keys the pause's line shows only once it takes a key: what is
  // typed before is dropped.
  // Off a terminal, where every line passes here, it costs a test and a
  // return: the pause itself is a function of its own.
  void wait_for_key(std::string_view line, bool after_keys) override {
    if (interactive_) pause(line, after_keys);
  }

  void discard_typed_ahead() override {
    if (input_tty_) tcflush(STDIN_FILENO, TCIFLUSH);
  }

  std::optional<WindowSize> window_size() const override {
    winsize size{};
    if (!output_tty_ || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 ||
        size.ws_row == 0) {
      return std::nullopt;
    }
    return WindowSize{size.ws_col, size.ws_row};
  }

  bool draws_views() const override { return interactive_ && sequences_; }

  // The marks are written as text, so that a redraw after a stop puts them
  // back with it.
  void write_marked(std::string_view utf8) override {
    if (sequences_) write_text(screen_.marked);
    write_utf8(utf8);
    if (sequences_) write_text(screen_.unmarked);
  }

  // The cursor's position is ECMA-48's, which every terminal that takes
  // sequences follows. Written as text, so that a redraw after a stop puts
  // the rows back where they were drawn.
  void start_row(std::size_t row) override {
    if (!sequences_) return;
    write_text("\x1b[" + std::to_string(row + 1) + "H");
    write_text(screen_.erase_line);
  }

  // Keys that come together (a key held down, typed fast) are handed out one
  // at a time; an ESC alone is a key once half a second has passed. The key
  // mode comes before what was drawn goes out, so that no key pressed at the
  // sight of it meets the user's line mode (its echo).
  Key read_key() override {
    if (!interactive_) return {Key::Kind::end_of_input};
    terminal_owner::set_mode(terminal_owner::Mode::key);
    flush();
    const Key key = next_key(true);
    terminal_owner::set_mode(terminal_owner::Mode::user);
    return key;
  }

  MoreKey wait_for_more(std::string_view line) override {
    if (!interactive_) return MoreKey::skip;
    const std::string shown = encoding_.encode(line).value_or(std::string(line));
    terminal_owner::set_mode(terminal_owner::Mode::key);  // before the line shows, as above
    write_text(shown);
    flush();
    const Key key = next_key(true);
    drop_the_rest();
    terminal_owner::set_mode(terminal_owner::Mode::user);
    output_.forget(shown.size());
    write_bytes(sequences_ ? screen_.erase_line : "\n");
    return more_key_of(key);
  }

 private:
  // After a stop, and after a new window size on a full screen, the screen and
  // then the half-typed line are drawn again; a new size goes to readline
  // first.
  void interrupted_while_editing() {
    (void)std::fflush(stdout);  // readline's own output goes out before the redraw
    const Interruption taken = take_interruption();
    if (taken.resized && repaints_on_resize()) {
      editor_->take_size();
    } else if (taken.resized) {
      editor_->resize();  // readline draws its line again where it stands
    }
    if (redraw(taken) || taken.resumed) editor_->redraw();
  }

  // What came while a read waited: a resumption from a stop (the terminal is
  // taken again by now), a new window size.
  struct Interruption {
    bool resumed;
    bool resized;
  };
  static Interruption take_interruption() {
    const bool resumed = terminal_owner::resumed_from_stop();
    return {resumed, terminal_owner::window_resized()};
  }

  // A full screen is painted again when the window changes its size: a larger
  // window would otherwise show the terminal's own background in its new part.
  bool repaints_on_resize() const { return full_screen_ && sequences_; }

  // After a stop, or a new window size where the screen is repainted, puts
  // back what the screen showed, on a clean screen in the calculator's colours.
  // Returns true when it did.
  bool redraw(const Interruption& taken) {
    if (!(taken.resumed && full_screen_) && !(taken.resized && repaints_on_resize())) return false;
    if (sequences_) write_bytes(screen_.clear);
    write_bytes(output_.screen());
    flush();
    return true;
  }

  void redraw_after_interruption() { (void)redraw(take_interruption()); }

  // Clears the screen, in the calculator's colours, and draws what it showed
  // above the line being edited; off the full screen only clears.
  void draw_screen_again() {
    (void)std::fflush(stdout);
    write_bytes(screen_.clear);
    if (full_screen_) write_bytes(output_.screen());
    flush();
  }

  static constexpr std::ptrdiff_t resized_while_reading = -2;

  // Reads what arrives within `timeout_ms` (-1: however long it takes); returns
  // the count, 0 at the end of input or when nothing came in time, -1 on an
  // error. A stop on the way is followed by the redraw; a new window size too,
  // or with `resize_ends` ends the read with resized_while_reading.
  // The signals that ask for a redraw are held from the look at their flags
  // until the wait, which lets them in as it begins: one that comes in
  // between ends the wait at once instead of being missed until a key.
  std::ptrdiff_t read_within(char* buffer, std::size_t size, int timeout_ms,
                             bool resize_ends = false) {
    for (;;) {
      const RedrawSignalsHeld held;
      const Interruption taken = take_interruption();
      if (resize_ends && taken.resized) return resized_while_reading;
      if (redraw(taken)) continue;
      pollfd input{STDIN_FILENO, POLLIN, 0};
      const timespec limit{timeout_ms / 1000, static_cast<long>(timeout_ms % 1000) * 1000000L};
      const int ready = ppoll(&input, 1, timeout_ms < 0 ? nullptr : &limit, &held.before());
      if (ready == 0) return 0;
      if (ready < 0 && errno == EINTR) continue;  // the flags are looked at again
      const ssize_t count = ready > 0 ? ::read(STDIN_FILENO, buffer, size) : -1;
      if (count >= 0) return count;
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
      terminal_owner::wait_until_ready(STDIN_FILENO, POLLIN);
    }
  }

  [[gnu::noinline]] void pause(std::string_view line, bool after_keys) {
    flush();
    terminal_owner::set_mode(terminal_owner::Mode::key);
    if (after_keys) drop_keys_for(pause_deaf_ms);
    write_text(line);
    flush();
    (void)next_key(false);
    drop_the_rest();
    terminal_owner::set_mode(terminal_owner::Mode::user);
  }

  // Reads and drops what is typed for `ms` milliseconds from now; the end of
  // the input (or a failed read) ends it sooner, as nothing more can come.
  void drop_keys_for(int ms) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
    char bytes[64];
    for (Clock::time_point now = Clock::now(); now < until; now = Clock::now()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
      if (read_within(bytes, sizeof bytes, static_cast<int>(left)) <= 0) break;
    }
    decoder_.clear();
  }

  // Reads the next key press whole: its bytes as they come, up to half a
  // second apart (an ESC alone is a key once that wait has passed); keys that
  // come together (a key held down, typed fast) are handed out one at a time.
  // With `resize_ends`, a new window size ends the wait where no key is begun.
  Key next_key(bool resize_ends) {
    for (;;) {
      if (const std::optional<Key> key = decoder_.next()) return *key;
      char bytes[64];
      const bool waiting = !decoder_.holds();
      const std::ptrdiff_t count =
          read_within(bytes, sizeof bytes, waiting ? -1 : key_timeout_ms, resize_ends && waiting);
      if (count == resized_while_reading) return {Key::Kind::resized};
      if (count < 0) input_failed(system_reason(errno));
      if (count <= 0 && waiting) return {Key::Kind::end_of_input};
      if (count <= 0) return *decoder_.give_up_waiting();  // the rest of a key never came
      decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    }
  }

  // Drops what came with a key and what follows it within 50 ms, a paste or
  // an input method's string: at the pause and the "more" line one key press
  // is one answer.
  void drop_the_rest() {
    char bytes[64];
    while (read_within(bytes, sizeof bytes, burst_ms) > 0) {
    }
    decoder_.clear();
  }

  const bool full_screen_;
  const bool input_tty_;
  const bool output_tty_;
  const bool input_regular_;
  const bool interactive_;
  const bool sequences_;
  const std::string codeset_;
  const Encoding encoding_;
  KeyDecoder decoder_;  // the keys as this terminal sends them, and those begun
  StandardOutput output_;
  ScreenSequences screen_;              // this terminal's, where it takes sequences
  std::string enter_;                   // takes the calculator's screen
  std::unique_ptr<LineEditor> editor_;  // on a terminal that takes control sequences
};

}  // namespace

std::unique_ptr<Terminal> open_terminal(bool full_screen) {
  return std::make_unique<PosixTerminal>(full_screen);
}

}  // namespace orvane
