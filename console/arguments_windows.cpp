// SPDX-License-Identifier: GPL-3.0-or-later
// The arguments on Windows, split from the UTF-16 command line as the C
// runtime splits the code page's: argv would have lost what the code page
// cannot hold.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstdio>

#include "console/arguments.h"
#include "text/message_streams.h"
#include "text/wide_text_windows.h"

namespace orvane {

std::vector<std::string> utf8_arguments(int argc, char* argv[]) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr && count == argc) {
    for (int i = 0; i < count; ++i) arguments.push_back(to_utf8(wide[i]));
  } else {
    const Encoding& encoding = stream_encoding(stderr);
    for (int i = 0; i < argc; ++i) arguments.push_back(encoding.decode(argv[i]));
  }
  if (wide != nullptr) LocalFree(wide);
  return arguments;
}

}  // namespace orvane
