// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file on Windows, by its wide path, so that any name opens.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "console/file_reading.h"
#include "text/messages_windows.h"
#include "text/wide_text_windows.h"

namespace orvane {

FileRead read_file(const std::string& path, std::size_t most_bytes) {
  FileRead read;
  // OPEN_EXISTING makes a missing file an error instead of creating it, and sharing only reads
  // makes the open fail while another program holds the file open for writing.
  const HANDLE file = CreateFileW(to_utf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    read.failure = system_message(GetLastError());
    return read;
  }
  char buffer[1 << 14];
  for (;;) {
    DWORD count = 0;
    if (ReadFile(file, buffer, sizeof buffer, &count, nullptr) == 0) {
      // Bytes from earlier rounds stay in the result, so failure has to be looked at before them.
      read.failure = system_message(GetLastError());
      break;
    }
    // The end of the file is a successful read of zero bytes, apart from the failure above.
    if (count == 0) break;
    read.bytes.append(buffer, count);
    if (read.bytes.size() > most_bytes) {
      read.bytes.resize(most_bytes);
      read.too_long = true;
      break;
    }
  }
  CloseHandle(file);
  return read;
}

}  // namespace orvane
