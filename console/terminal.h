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

#include "console/encoder.h"
#include "console/output_queue.h"

namespace orvane {

// A window's size in character cells.
struct WindowSize {
  std::size_t columns;
  std::size_t lines;
};

class Terminal {
 public:
  Terminal() = default;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  // Gives the terminal back as the user had it.
  virtual ~Terminal() = default;

  // Returns true when standard input and output are both a terminal (a console).
  // Off one, the commands below do nothing and output is exactly the texts.
  virtual bool interactive() const = 0;
  // Returns the converter from UTF-8 to the console's encoding.
  virtual Encoder encoder() const = 0;
  // Returns true when the banner's frame byte 0x0E must be drawn as a glyph,
  // since the console would take the byte for a control character.
  virtual bool frame_as_glyph() const = 0;

  // Reads up to `size` bytes of input; returns the count, 0 at the end of input,
  // or -1 on a read error (recorded as the failure). Output queued so far is
  // written first wherever the read may wait: on any input but a regular file.
  virtual std::ptrdiff_t read_input(char* buffer, std::size_t size) = 0;
  // Queues text for standard output.
  virtual void write_text(std::string_view text) = 0;
  // Writes out what is queued; returns false when any output has failed.
  virtual bool flush() = 0;
  // Returns the first failure of a standard stream, if there was one. After an
  // output failure nothing more is written.
  virtual const std::optional<StreamFailure>& failure() const = 0;

  // Takes the screen and gives it bright white on cyan ("color 3f").
  virtual void set_colours() = 0;
  // Clears the screen and homes the cursor ("cls").
  virtual void clear_screen() = 0;
  // Shows `line` and waits for one key press, consumed whole ("pause").
  virtual void wait_for_key(std::string_view line) = 0;
  // Drops whatever has been typed and not read yet.
  virtual void discard_typed_ahead() = 0;

  // Returns the window's size on a terminal (a console); nullopt off one, or
  // where the terminal cannot tell.
  virtual std::optional<WindowSize> window_size() const = 0;
  // Shows `line`, waits for one key press as the pause does, and clears the
  // screen for what follows: between the windowfuls of a long text.
  virtual void wait_for_more(std::string_view line) = 0;
};

// Returns the terminal of this process's standard streams. With `full_screen`
// false (the quiet form) the screen is never cleared or drawn again after a
// stop: the output is lines among the user's own.
std::unique_ptr<Terminal> open_terminal(bool full_screen = true);

}  // namespace orvane
