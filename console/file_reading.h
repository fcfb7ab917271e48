// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file the command line names, whole: its path is UTF-8, as every
// argument is once read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace orvane {

struct FileRead {
  std::string bytes;                   // at most the bytes asked for
  bool too_long = false;               // the file holds more
  std::optional<std::string> failure;  // the system's words for why it could not be read
};

// Reads the file at `path` to its end, or to `most_bytes` and one more.
FileRead read_file(const std::string& path, std::size_t most_bytes);

}  // namespace orvane
