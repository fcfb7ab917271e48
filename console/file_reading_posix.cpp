// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file on POSIX, where a path is bytes (UTF-8 here).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "console/file_reading.h"
#include "text/message_streams.h"

namespace orvane {

FileRead read_file(const std::string& path, std::size_t most_bytes) {
  FileRead read;
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    read.failure = system_reason(errno);
    return read;
  }
  char buffer[1 << 14];
  for (;;) {
    const ssize_t count = ::read(file, buffer, sizeof buffer);
    // A signal can cut the call short before any byte arrives; that is no failure, so the read is
    // tried again.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      read.failure = system_reason(errno);
      break;
    }
    if (count == 0) break;
    read.bytes.append(buffer, static_cast<std::size_t>(count));
    // Strictly more: with most_bytes 10, a 10-byte file goes on to the end with too_long false,
    // while a 12-byte one is cut to 10 and marked.
    if (read.bytes.size() > most_bytes) {
      read.bytes.resize(most_bytes);
      read.too_long = true;
      break;
    }
  }
  close(file);
  return read;
}

}  // namespace orvane
