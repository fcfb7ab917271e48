// SPDX-License-Identifier: GPL-3.0-or-later
// The control sequences a terminal's screen is taken, cleared, marked and
// given back with: xterm's forms, which Windows Terminal takes too, and a
// POSIX terminal's own from its terminfo entry.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Switches to the alternate screen, which keeps the user's for the end.
constexpr std::string_view alternate_screen_sequence = "\x1b[?1049h";
// Clears the screen in the colours in force, the cursor at its top left.
constexpr std::string_view clear_sequence = "\x1b[H\x1b[2J";
// Puts the terminal's own colours back and leaves the alternate screen.
constexpr std::string_view leave_screen_sequence = "\x1b[0m\x1b[?1049l";
// Shows marked text with the colours the other way round, then as it was.
constexpr std::string_view marked_sequence = "\x1b[7m";
constexpr std::string_view unmarked_sequence = "\x1b[27m";

// The sequences of one terminal, xterm's forms where it names none.
struct ScreenSequences {
  std::string enter{alternate_screen_sequence};  // the alternate screen
  std::string leave{leave_screen_sequence};      // the terminal's own colours, the user's screen
  std::string clear{clear_sequence};
  // Reverse video on, and off again. No capability turns reverse video off
  // alone (the one that ends every mode would end the screen's colours too),
  // so the end is ECMA-48's, which every terminal with reverse video takes.
  std::string marked{marked_sequence};
  std::string unmarked{unmarked_sequence};
  std::string erase_line{"\r\x1b[K"};  // the line the cursor is on, the cursor at its start
};

// Returns `capability`, a terminfo string, without its padding ("$<5>",
// "$<2*/>"): the delays slow terminals once needed, which a terminal today
// would show as text.
std::string without_padding(std::string_view capability);

// Returns the sequences of TERM's terminfo entry where it names them (smcup,
// rmcup and sgr0, clear, rev, el), xterm's forms where it does not.
ScreenSequences terminal_sequences();

}  // namespace orvane
