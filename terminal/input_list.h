// SPDX-License-Identifier: GPL-3.0-or-later
// A list of lines on standard input, read whole before the terminal is
// taken, with the keys then read from the terminal, as pagers do.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace orvane {

// What standard input held, read to its end.
struct InputList {
  std::string bytes;                   // at most the bytes asked for
  bool too_long = false;               // it held more
  std::optional<std::string> failure;  // the system's words for why it could not be read
};

// Where standard output is a terminal, standard input is not, and the
// terminal can be opened for keys (on POSIX the controlling terminal, on
// Windows the console's input): reads standard input to its end, or to
// `most_bytes` and one more, and puts the terminal in its place. Anywhere
// else returns nothing, and standard input is as it was.
std::optional<InputList> take_input_as_list(std::size_t most_bytes);

}  // namespace orvane
