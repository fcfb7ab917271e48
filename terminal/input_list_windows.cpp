// SPDX-License-Identifier: GPL-3.0-or-later
// The list on standard input, on Windows: the keys come from the console's
// input, CONIN$, made the standard input handle.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "terminal/input_list.h"
#include "text/messages_windows.h"

namespace orvane {
namespace {

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

std::optional<InputList> take_input_as_list(std::size_t most_bytes) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (!is_console(GetStdHandle(STD_OUTPUT_HANDLE)) || is_console(input)) return std::nullopt;
  const HANDLE keys =
      CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (!is_console(keys)) {
    if (keys != INVALID_HANDLE_VALUE) CloseHandle(keys);
    return std::nullopt;
  }
  InputList list;
  char buffer[1 << 14];
  for (;;) {
    DWORD count = 0;
    if (ReadFile(input, buffer, sizeof buffer, &count, nullptr) == 0) {
      // A closed pipe is its end.
      if (GetLastError() != ERROR_BROKEN_PIPE) list.failure = system_message(GetLastError());
      break;
    }
    if (count == 0) break;
    list.bytes.append(buffer, count);
    if (list.bytes.size() > most_bytes) {
      list.too_long = true;
      list.bytes.resize(most_bytes);
      break;
    }
  }
  SetStdHandle(STD_INPUT_HANDLE, keys);
  return list;
}

}  // namespace orvane
