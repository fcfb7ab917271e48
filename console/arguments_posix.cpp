// SPDX-License-Identifier: GPL-3.0-or-later
// The arguments on POSIX come in the encoding of the locale.
#include <cstdio>

#include "console/arguments.h"
#include "text/message_streams.h"

namespace orvane {

std::vector<std::string> utf8_arguments(int argc, char* argv[]) {
  const Encoding& encoding = stream_encoding(stderr);
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) arguments.push_back(encoding.decode(argv[i]));
  return arguments;
}

}  // namespace orvane
