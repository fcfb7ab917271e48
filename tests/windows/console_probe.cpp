// SPDX-License-Identifier: GPL-3.0-or-later
// A probe of the Windows console for the tests, run under wine on a terminal:
// it starts orvane.exe as its child in its own console, watches the screen
// buffers while it runs and after it ends, and writes what it saw, one
// "name=value" a line, into a report file.
//   console_probe REPORT ORVANE_EXE end_of_input|ctrl_c|ctrl_c_at_pause|version
// An end followed by "_in_windows_terminal" starts the calculator with
// WT_SESSION set.
// The probe paints its screen buffer in a known attribute, writes a marker
// line and gives the console a title of its own first, so that what the
// calculator leaves behind can be told apart. "version" reads the
// executable's resources instead: its version, its icon and its manifest.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "text/wide_text_windows.h"

namespace {

constexpr WORD known_attribute = FOREGROUND_GREEN | FOREGROUND_INTENSITY | BACKGROUND_BLUE;
constexpr wchar_t marker[] = L"probe-marker-line";
constexpr wchar_t probe_title[] = L"probe-title";

std::FILE* g_report = nullptr;

void report(const char* name, const std::string& value) {
  std::fprintf(g_report, "%s=%s\n", name, value.c_str());
  std::fflush(g_report);
}

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

// The probe survives the Ctrl+C it sends to the console.
BOOL WINAPI survive(DWORD) { return TRUE; }

// Opens the screen buffer that is active now.
HANDLE active_buffer() {
  return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

std::wstring text_at(HANDLE buffer, SHORT row, DWORD length) {
  std::wstring text(length, L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(buffer, text.data(), length, COORD{0, row}, &read);
  text.resize(read);
  return text;
}

// Returns true when the active buffer shows `piece` in one of its first rows.
bool active_shows(const std::wstring& piece) {
  HANDLE buffer = active_buffer();
  bool found = false;
  for (SHORT row = 0; row < 30 && !found; ++row) {
    found = text_at(buffer, row, 100).find(piece) != std::wstring::npos;
  }
  CloseHandle(buffer);
  return found;
}

bool wait_until(bool (*ready)(const std::wstring&), const std::wstring& piece, int seconds) {
  for (int tries = 0; tries < seconds * 20; ++tries) {
    if (ready(piece)) return true;
    Sleep(50);
  }
  return false;
}

void paint(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(buffer, &info);
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(buffer, L' ', cells, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(buffer, known_attribute, cells, COORD{0, 0}, &done);
  SetConsoleTextAttribute(buffer, known_attribute);
  WriteConsoleOutputCharacterW(buffer, marker, static_cast<DWORD>(wcslen(marker)), COORD{0, 0},
                               &done);
}

// Returns true when every cell of `buffer` has the known attribute.
bool uniform(HANDLE buffer) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(buffer, &info);
  std::vector<WORD> row(static_cast<std::size_t>(info.dwSize.X));
  for (SHORT y = 0; y < info.dwSize.Y; ++y) {
    DWORD read = 0;
    ReadConsoleOutputAttribute(buffer, row.data(), static_cast<DWORD>(row.size()), COORD{0, y},
                               &read);
    for (DWORD x = 0; x < read; ++x) {
      if (row[x] != known_attribute) return false;
    }
  }
  return true;
}

// Types `keys` into the console's input, as key presses.
void type(const std::wstring& keys, DWORD control = 0) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  for (const wchar_t key : keys) {
    INPUT_RECORD records[2] = {};
    for (int i = 0; i < 2; ++i) {
      records[i].EventType = KEY_EVENT;
      records[i].Event.KeyEvent.bKeyDown = i == 0;
      records[i].Event.KeyEvent.wRepeatCount = 1;
      records[i].Event.KeyEvent.uChar.UnicodeChar = key;
      records[i].Event.KeyEvent.wVirtualKeyCode = key == L'\r' ? VK_RETURN
                                                  : key < 32   ? static_cast<WORD>('@' + key)
                                                               : VkKeyScanW(key) & 0xff;
      records[i].Event.KeyEvent.dwControlKeyState = control;
    }
    DWORD written = 0;
    WriteConsoleInputW(input, records, 2, &written);
  }
}

void report_version(const std::wstring& exe) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  std::vector<char> data(size);
  if (size == 0 || GetFileVersionInfoW(exe.c_str(), 0, size, data.data()) == 0) {
    report("version_resource", "none");
    return;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) != 0) {
    report("file_version", std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                               std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                               std::to_string(HIWORD(fixed->dwFileVersionLS)));
  }
  for (const wchar_t* block : {L"040904B0", L"080404B0"}) {
    for (const wchar_t* name : {L"ProductName", L"FileDescription", L"FileVersion",
                                L"OriginalFilename", L"LegalCopyright"}) {
      const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + name;
      wchar_t* value = nullptr;
      if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) !=
          0) {
        report((orvane::to_utf8(block) + "." + orvane::to_utf8(name)).c_str(),
               orvane::to_utf8(value));
      }
    }
  }
}

std::string console_title() {
  wchar_t title[1024] = {};
  GetConsoleTitleW(title, sizeof title / sizeof(wchar_t));
  return orvane::to_utf8(title);
}

// Reports the icon group's number of images and what the manifest asks for.
void report_resources(const std::wstring& exe) {
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) {
    report("resources", "unreadable");
    return;
  }
  HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
  const auto* icons =
      group != nullptr
          ? static_cast<const unsigned char*>(LockResource(LoadResource(module, group)))
          : nullptr;
  // A group's header: reserved, type (1 for icons), then the number of images.
  report("icon_images", icons != nullptr ? std::to_string(icons[4] | (icons[5] << 8)) : "none");
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  if (found == nullptr) {
    report("manifest", "none");
  } else {
    const std::string text(static_cast<const char*>(LockResource(LoadResource(module, found))),
                           SizeofResource(module, found));
    std::size_t systems = 0;
    for (std::size_t at = text.find("<supportedOS "); at != std::string::npos;
         at = text.find("<supportedOS ", at + 1)) {
      ++systems;
    }
    report("manifest_supported_os", std::to_string(systems));
    report("manifest_as_invoker",
           text.find("level=\"asInvoker\"") != std::string::npos ? "yes" : "no");
    report("manifest_active_code_page",
           text.find("<activeCodePage") != std::string::npos ? "yes" : "no");
  }
  FreeLibrary(module);
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 4) return 2;
  g_report = _wfopen(argv[1], L"wb");  // one line feed a line, as on POSIX
  if (g_report == nullptr) return 2;
  const std::wstring exe = argv[2];
  std::wstring what = argv[3];
  // "_in_windows_terminal": the calculator is told its host is Windows Terminal.
  const std::wstring in_windows_terminal = L"_in_windows_terminal";
  if (what.ends_with(in_windows_terminal)) {
    what.resize(what.size() - in_windows_terminal.size());
    SetEnvironmentVariableW(L"WT_SESSION", L"0b3a9e5c-5f39-4b7e-9d2a-6c1f4e8a7d10");
  }
  if (what == L"version") {
    report_version(exe);
    report_resources(exe);
    return 0;
  }
  HANDLE user = active_buffer();  // this buffer, whichever is active later
  SetConsoleOutputCP(936);        // the code page of the calculator's first users
  paint(user);
  report("painted", text_at(user, 0, static_cast<DWORD>(wcslen(marker))) == marker && uniform(user)
                        ? "yes"
                        : "no");
  SetConsoleCtrlHandler(survive, TRUE);
  SetConsoleTitleW(probe_title);

  std::wstring command = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &process) == 0) {
    report("started", "no");
    return 1;
  }
  report("started", "yes");
  const bool banner = wait_until(active_shows, L"Orvane - DOS", 20);
  report("banner", banner ? "yes" : "no");
  HANDLE running = active_buffer();
  WORD attribute = 0;
  DWORD read = 0;
  ReadConsoleOutputAttribute(running, &attribute, 1, COORD{0, 0}, &read);
  report("running_attribute", hex(attribute));
  report("running_first_cell", hex(text_at(running, 0, 1).empty() ? 0 : text_at(running, 0, 1)[0]));
  report("running_on_own_buffer",
         text_at(running, 0, static_cast<DWORD>(wcslen(marker))) == marker ? "no" : "yes");
  CloseHandle(running);
  report("title_while_running", console_title());
  report("user_marker_while_running",
         text_at(user, 0, static_cast<DWORD>(wcslen(marker))) == marker ? "yes" : "no");
  report("user_uniform_while_running", uniform(user) ? "yes" : "no");

  if (what == L"end_of_input") {
    type(L"\x1a", LEFT_CTRL_PRESSED);
    type(L"\r");
  } else if (what == L"ctrl_c") {
    report("event_sent", GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0 ? "yes" : "no");
  } else if (what == L"ctrl_c_at_pause") {
    type(L"1#\r");
    report("paused", wait_until(active_shows, L"1.0000", 10) ? "yes" : "no");
    Sleep(500);  // the command interpreter's pause is waiting
    report("event_sent", GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0 ? "yes" : "no");
  }
  const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
  report("ended", ended ? "yes" : "no");
  if (!ended) TerminateProcess(process.hProcess, 99);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  report("exit_code", hex(code));

  report("title_after", console_title());
  report("probe_title", orvane::to_utf8(probe_title));
  report("user_marker",
         text_at(user, 0, static_cast<DWORD>(wcslen(marker))) == marker ? "yes" : "no");
  report("user_uniform", uniform(user) ? "yes" : "no");
  HANDLE after = active_buffer();
  report("marker_back",
         text_at(after, 0, static_cast<DWORD>(wcslen(marker))) == marker ? "yes" : "no");
  report("attributes_uniform", uniform(after) ? "yes" : "no");
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(after, &info);
  report("current_attribute", hex(info.wAttributes));
  report("known_attribute", hex(known_attribute));
  CloseHandle(after);
  return 0;
}
