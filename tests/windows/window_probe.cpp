// SPDX-License-Identifier: GPL-3.0-or-later
// A probe of the setup program's windows for the tests, run under wine on an
// X display: it starts a program, and while that runs it writes every text
// its windows show, once each, into a report file (UTF-8, a line each), and
// answers them as a user would.
//   window_probe REPORT NEXT ANSWER PROGRAM [ARGUMENT]
// A window with a page in it (the wizard) gets its button NEXT pressed once
// its texts have stood still for a moment and the button is enabled; any
// other dialog (a message box) gets its button ANSWER. The texts are each
// window's own and, for a list view (the details list), its items'. The
// probe's status is the program's, or 3 where it did not end in time.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The list view's messages, after the types windows.h declares.
#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include "text/wide_text_windows.h"

namespace {

constexpr DWORD poll_ms = 20;
constexpr int still_polls = 25;      // half a second unchanged before a press
constexpr int most_polls = 60 * 50;  // a minute at most

std::FILE* g_report = nullptr;
std::set<std::wstring> g_seen;

void note(const std::wstring& text) {
  if (text.empty() || !g_seen.insert(text).second) return;
  std::fprintf(g_report, "%s\n", orvane::to_utf8(text).c_str());
  std::fflush(g_report);
}

std::wstring class_of(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring text_of(HWND window) {
  wchar_t text[2048] = {};
  DWORD_PTR length = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      500, &length);
  return std::wstring(text, length < 2048 ? length : 2047);
}

// Returns the items of another process's list view: their texts are read
// through a buffer in that process.
std::vector<std::wstring> list_items(HWND list) {
  std::vector<std::wstring> items;
  DWORD owner = 0;
  GetWindowThreadProcessId(list, &owner);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, owner);
  if (process == nullptr) return items;
  constexpr SIZE_T room = 1024;
  auto* remote = static_cast<char*>(
      VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + room * 2, MEM_COMMIT, PAGE_READWRITE));
  const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; remote != nullptr && i < count; ++i) {
    LVITEMW item{};
    item.iSubItem = 0;
    item.cchTextMax = room;
    item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
    WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
    const auto length = static_cast<SIZE_T>(SendMessageW(
        list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote)));
    std::wstring text(length, L'\0');
    ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(), length * 2, nullptr);
    items.push_back(text);
  }
  if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return items;
}

struct Look {
  std::wstring texts;  // everything shown, to tell when it stands still
  HWND wizard = nullptr;
  HWND message = nullptr;
};

BOOL CALLBACK look_at_child(HWND child, LPARAM into) {
  auto& look = *reinterpret_cast<Look*>(into);
  if (!IsWindowVisible(child)) return TRUE;
  const std::wstring kind = class_of(child);
  if (kind == L"#32770") look.wizard = GetAncestor(child, GA_ROOT);
  if (kind == L"SysListView32") {
    for (const std::wstring& item : list_items(child)) {
      note(item);
      look.texts += item + L"\n";
    }
    return TRUE;
  }
  const std::wstring text = text_of(child);
  note(text);
  look.texts += text + L"\n";
  return TRUE;
}

BOOL CALLBACK look_at_window(HWND window, LPARAM into) {
  auto& look = *reinterpret_cast<Look*>(into);
  if (!IsWindowVisible(window) || class_of(window) != L"#32770") return TRUE;
  const HWND wizard_before = look.wizard;
  note(text_of(window));
  EnumChildWindows(window, look_at_child, into);
  if (look.wizard == wizard_before) look.message = window;  // no page in it
  return TRUE;
}

// Presses a dialog's button the way a click does, without waiting for what
// follows (a click may open a modal window).
bool press(HWND dialog, int id) {
  const HWND button = GetDlgItem(dialog, id);
  if (button == nullptr || !IsWindowEnabled(button) || !IsWindowVisible(button)) return false;
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  return true;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
  if (argc < 5 || argc > 6) return 2;
  g_report = _wfopen(argv[1], L"wb");
  if (g_report == nullptr) return 2;
  const int next = _wtoi(argv[2]);
  const int answer = _wtoi(argv[3]);
  std::wstring command = L"\"" + std::wstring(argv[4]) + L"\"";
  if (argc == 6) command += L" " + std::wstring(argv[5]);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(argv[4], command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                     &startup, &process) == 0) {
    return 2;
  }
  std::wstring last;
  int still = 0;
  for (int poll = 0; poll < most_polls; ++poll) {
    if (WaitForSingleObject(process.hProcess, poll_ms) == WAIT_OBJECT_0) break;
    Look look;
    EnumWindows(look_at_window, reinterpret_cast<LPARAM>(&look));
    still = look.texts == last ? still + 1 : 0;
    last = look.texts;
    if (still < still_polls) continue;
    if (look.message != nullptr ? press(look.message, answer)
                                : look.wizard != nullptr && press(look.wizard, next)) {
      still = 0;
      last.clear();
    }
  }
  DWORD status = 3;
  if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
    GetExitCodeProcess(process.hProcess, &status);
  } else {
    TerminateProcess(process.hProcess, 3);
  }
  std::fclose(g_report);
  return static_cast<int>(status);
}
