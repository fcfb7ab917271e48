// SPDX-License-Identifier: GPL-3.0-or-later
// The list on standard input, on POSIX: the keys come from /dev/tty, the
// controlling terminal, put on standard input's descriptor.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "terminal/input_list.h"
#include "text/message_streams.h"

namespace orvane {

std::optional<InputList> take_input_as_list(std::size_t most_bytes) {
  if (isatty(STDOUT_FILENO) != 1 || isatty(STDIN_FILENO) == 1) return std::nullopt;
  const int keys = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (keys < 0) return std::nullopt;
  InputList list;
  char buffer[1 << 14];
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      list.failure = system_reason(errno);
      break;
    }
    if (count == 0) break;
    list.bytes.append(buffer, static_cast<std::size_t>(count));
    if (list.bytes.size() > most_bytes) {
      list.too_long = true;
      list.bytes.resize(most_bytes);
      break;
    }
  }
  dup2(keys, STDIN_FILENO);
  close(keys);
  return list;
}

}  // namespace orvane
