// SPDX-License-Identifier: GPL-3.0-or-later
// The console as the interaction loop sees it: input bytes, output text, and the
// four console commands. One implementation per platform; the loop itself has
// no platform code.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "terminal/output_queue.h"
#include "text/encoding.h"
#include "text/line_as_read.h"
#include "text/window_size.h"

namespace orvane {

// A key as a full-screen view takes it: a character typed, or one of the
// keys that move; a new window size and the end of input come as keys too.
struct Key {
  enum class Kind {
    character,  // `character`, a printable ASCII one
    enter,
    backspace,
    escape,
    left,
    right,
    up,
    down,
    page_up,
    page_down,
    home,
    end,
    redraw,  // Ctrl+L: the view drawn again whole
    resized,
    end_of_input,
    other
  };
  Kind kind = Kind::other;
  char character = '\0';
};

// What the reader asked for at the "more" line of a long text.
enum class MoreKey { page, row, skip, resized };

// The first failure of a standard stream; it ends the conversation.
struct StreamFailure {
  enum class Stream { input, output };
  Stream stream;
  std::string reason;  // the system's own words for it, in UTF-8
};

class Terminal {
 public:
  // Queues standard output for `stream`, the platform's, which must outlive
  // the queue (it may be a member of the platform's terminal, not made yet).
  explicit Terminal(OutputQueue::Stream& stream) : queue_(stream) {}
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  // Gives the terminal back as the user had it.
  virtual ~Terminal() = default;

  // Returns true when standard input and output are both a terminal (a console).
  // Off one, the commands below do nothing and output is exactly the texts.
  virtual bool interactive() const = 0;
  // Returns the encoding of standard output, and of what is typed there.
  virtual const Encoding& encoding() const = 0;
  // Returns how the lines typed or piped make characters.
  virtual LineEncoding line_encoding() const = 0;
  // Returns true when the banner's frame byte 0x0E must be drawn as a glyph,
  // since the console would take the byte for a control character.
  virtual bool frame_as_glyph() const = 0;

  // Reads up to `size` bytes of input; returns the count, 0 at the end of input,
  // or -1 on a read error (recorded as the failure). Output queued so far is
  // written first wherever the read may wait: on any input but a regular file.
  virtual std::ptrdiff_t read_input(char* buffer, std::size_t size) = 0;
  // Returns true where lines are typed at a line editor, which hands each one
  // whole to read_edited_line() in place of read_input()'s bytes.
  virtual bool edits_lines() const { return false; }
  // Reads one line at the line editor into `line`, without its line feed;
  // returns false at the end of input. Only where edits_lines().
  virtual bool read_edited_line(std::string& line) {
    line.clear();
    return false;
  }

  // Queues text already in the console's encoding (the calculator's texts,
  // made for it) for standard output.
  void write_text(std::string_view text) { queue_.write_text(text); }
  // Queues a text in the console's encoding made where it goes, where the
  // platform takes texts as they are (see OutputQueue::write_made); returns
  // false, having queued nothing, where it does not.
  template <typename Make>
  bool write_made(std::size_t most, Make&& make) {
    return queue_.write_made(most, std::forward<Make>(make));
  }
  // Queues UTF-8 text for standard output, converted to the console's encoding.
  void write_utf8(std::string_view utf8) {
    const Encoding& console = encoding();
    if (console.keeps_utf8) {
      write_text(utf8);
    } else {
      write_text(console.encode(utf8).value_or(std::string(utf8)));
    }
  }
  // Queues a data form's bytes (UTF-8, lines ending in a line feed alone)
  // for standard output as they are, in every locale and on every platform;
  // a Windows console takes them as UTF-16, as it takes every text.
  void write_data(std::string_view bytes) { queue_.write_data(bytes); }
  // Writes out what is queued; returns false when any output has failed.
  bool flush();
  // Returns the first failure of a standard stream, input or output, if there
  // was one; a failed write of the queue counts from the moment it happened.
  // After an output failure nothing more is written.
  const std::optional<StreamFailure>& failure() {
    if (!failure_ && queue_.failure()) output_failed();
    return failure_;
  }

  // Takes the screen for the calculator and gives it bright white on cyan
  // ("color 3f"): the alternate screen, or a screen buffer of its own.
  virtual void take_screen() = 0;
  // Clears the screen and homes the cursor ("cls").
  virtual void clear_screen() = 0;
  // Shows `line` (on Windows the command interpreter's own) and waits for one
  // key press, consumed whole ("pause").
  // With `after_keys` (a view or a "more" line took keys just before), a key
  // pressed in the pause's first half second is not its key, and the line
  // shows after it: a key held, or pressed twice, does not skip the answer.
  virtual void wait_for_key(std::string_view line, bool after_keys) = 0;
  // Drops whatever has been typed and not read yet.
  virtual void discard_typed_ahead() = 0;

  // Returns true where the terminal can show a full-screen view that is drawn
  // again at will: a terminal that takes control sequences, a console.
  virtual bool draws_views() const = 0;
  // Queues UTF-8 text shown marked: in reverse video, or in the console's
  // highlight; as it is where nothing can mark it.
  virtual void write_marked(std::string_view utf8) = 0;
  // Moves the cursor to the start of row `row` of the screen (from 0) and
  // erases that row, for a view that draws only the rows that changed.
  virtual void start_row(std::size_t row) = 0;
  // Writes out what is queued and reads one key, for a full-screen view.
  virtual Key read_key() = 0;

  // Returns the window's size where standard output is a terminal (a
  // console), whatever standard input is; nullopt off one, or where the
  // terminal cannot tell.
  virtual std::optional<WindowSize> window_size() const = 0;
  // Shows `line`, UTF-8, at the end of a windowful of a long text and waits
  // for one key, as the pause does: Enter asks for one more row, q or Esc
  // (and the end of input) to skip the rest, any other key for the next
  // windowful; a new window size ends the wait too. Then the line is erased
  // and the cursor stands at its start.
  virtual MoreKey wait_for_more(std::string_view line) = 0;

 protected:
  // Records that reading the input failed, for `reason`, unless a failure
  // came first.
  void input_failed(std::string reason);
  // Queues bytes as they are (control sequences), past the stream's hook.
  void write_bytes(std::string_view bytes) { queue_.write_bytes(bytes); }

 private:
  void output_failed();

  OutputQueue queue_;
  std::optional<StreamFailure> failure_;
};

// Returns the terminal of this process's standard streams. With `full_screen`
// false (the quiet form) the screen is never cleared or drawn again after a
// stop: the output is lines among the user's own.
std::unique_ptr<Terminal> open_terminal(bool full_screen = true);

}  // namespace orvane
