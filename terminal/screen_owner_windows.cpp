// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include "terminal/screen_owner_windows.h"

#include <string>
#include <string_view>

#include "terminal/screen_colours.h"
#include "terminal/screen_sequences.h"
#include "text/messages.h"
#include "text/wide_text_windows.h"

namespace orvane::screen_owner {
namespace {

// The user's screen buffer and the calculator's own, the user's colours where
// no buffer of its own could be made, the user's output mode where sequences
// were turned on, and the user's title, for the console event routine, which
// runs on a thread of its own.
struct Screens {
  HANDLE user = INVALID_HANDLE_VALUE;
  HANDLE own = INVALID_HANDLE_VALUE;
  WORD user_attributes = 0;
  DWORD user_mode = 0;
  wchar_t user_title[1024] = {};
  volatile LONG own_active = 0;
  volatile LONG colours_saved = 0;
  volatile LONG sequences_active = 0;
  volatile LONG title_saved = 0;
};
Screens g_screens;

// Keeps the user's title of the console window, then names the window after
// the calculator, in the user's language. Where the title cannot be read it
// is left alone.
void take_title() {
  SetLastError(ERROR_SUCCESS);
  const DWORD length =
      GetConsoleTitleW(g_screens.user_title, sizeof g_screens.user_title / sizeof(wchar_t));
  if (length == 0 && GetLastError() != ERROR_SUCCESS) return;
  // TRANSLATORS: the console window's title while the calculator runs.
  SetConsoleTitleW(to_utf16(message("Orvane")).c_str());
  g_screens.title_saved = 1;
}

// Gives the user's title back, once.
void give_title_back() {
  if (InterlockedExchange(&g_screens.title_saved, 0) != 0) SetConsoleTitleW(g_screens.user_title);
}

}  // namespace

void give_back() {
  give_title_back();
  if (InterlockedExchange(&g_screens.sequences_active, 0) != 0) {
    write_console(g_screens.user, leave_screen_sequence);
    SetConsoleMode(g_screens.user, g_screens.user_mode);
    return;
  }
  if (InterlockedExchange(&g_screens.own_active, 0) != 0) {
    SetConsoleActiveScreenBuffer(g_screens.user);
    return;
  }
  if (InterlockedExchange(&g_screens.colours_saved, 0) == 0) return;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(g_screens.user, &info) == 0) return;
  const auto cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD painted = 0;
  FillConsoleOutputAttribute(g_screens.user, g_screens.user_attributes, cells, COORD{0, 0},
                             &painted);
  SetConsoleTextAttribute(g_screens.user, g_screens.user_attributes);
}

namespace {

// Gives the screen back, then lets the console's own handling go on (FALSE).
BOOL WINAPI on_console_event(DWORD) {
  give_back();
  return FALSE;
}

}  // namespace

// The user's buffer is held by a handle of its own ("CONOUT$", opened while
// it is the active one): a standard handle may follow whichever buffer is
// active, as wine's does.
void take(HANDLE output) {
  HANDLE user = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  g_screens.user = user != INVALID_HANDLE_VALUE ? user : output;
  SetConsoleCtrlHandler(on_console_event, TRUE);
  take_title();
}

bool accept_sequences() {
  DWORD mode = 0;
  if (GetConsoleMode(g_screens.user, &mode) == 0) return false;
  if (SetConsoleMode(g_screens.user, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) return false;
  g_screens.user_mode = mode;
  return true;
}

void take_screen_by_sequences() {
  write_console(g_screens.user, std::string(alternate_screen_sequence) +
                                    std::string(colour_sequence("truecolor", 0)) +
                                    std::string(clear_sequence));
  g_screens.sequences_active = 1;
}

HANDLE take_screen_buffer(HANDLE output) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE own =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                &inherited, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (own != INVALID_HANDLE_VALUE && SetConsoleActiveScreenBuffer(own) != 0) {
    g_screens.own = own;
    g_screens.own_active = 1;
    return own;
  }
  if (own != INVALID_HANDLE_VALUE) CloseHandle(own);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(g_screens.user, &info) != 0) {
    g_screens.user_attributes = info.wAttributes;
    g_screens.colours_saved = 1;
  }
  return output;
}

void release() {
  give_back();
  SetConsoleCtrlHandler(on_console_event, FALSE);
  if (g_screens.own != INVALID_HANDLE_VALUE) CloseHandle(g_screens.own);
  g_screens.own = INVALID_HANDLE_VALUE;
}

}  // namespace orvane::screen_owner
