// SPDX-License-Identifier: GPL-3.0-or-later
// The record on Windows: a handle opened for appending data alone, each
// object one WriteFile; the last lines written by a console event routine of
// its own (Ctrl+C, Ctrl+Break, closing the window), which then passes the
// event on.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <mutex>
#include <string>

#include "console/record_file.h"
#include "text/messages.h"
#include "text/messages_windows.h"
#include "text/wide_text_windows.h"

namespace orvane {
namespace {

std::mutex g_last_words_lock;
HANDLE g_last_words_file = INVALID_HANDLE_VALUE;
std::string g_last_words;

BOOL WINAPI on_console_event(DWORD) {
  const std::lock_guard<std::mutex> held(g_last_words_lock);
  if (g_last_words_file != INVALID_HANDLE_VALUE && !g_last_words.empty()) {
    DWORD written = 0;
    (void)WriteFile(g_last_words_file, g_last_words.data(), static_cast<DWORD>(g_last_words.size()),
                    &written, nullptr);
    g_last_words.clear();
  }
  return FALSE;  // the screen's owner, and then the system, act as before
}

class WindowsRecordFile final : public RecordFile {
 public:
  explicit WindowsRecordFile(HANDLE file) : file_(file) {
    const std::lock_guard<std::mutex> held(g_last_words_lock);
    g_last_words_file = file_;
    SetConsoleCtrlHandler(on_console_event, TRUE);
  }
  ~WindowsRecordFile() override {
    {
      const std::lock_guard<std::mutex> held(g_last_words_lock);
      g_last_words.clear();
      g_last_words_file = INVALID_HANDLE_VALUE;
    }
    SetConsoleCtrlHandler(on_console_event, FALSE);
    CloseHandle(file_);
  }

  bool append(std::string_view lines) override {
    DWORD written = 0;
    return WriteFile(file_, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr) !=
               0 &&
           written == lines.size();
  }

  void keep_last_words(std::string_view lines) override {
    const std::lock_guard<std::mutex> held(g_last_words_lock);
    g_last_words.assign(lines);
  }

 private:
  HANDLE file_;
};

// Returns true where `a` and `b` are one file.
bool same_file(HANDLE a, HANDLE b) {
  BY_HANDLE_FILE_INFORMATION first{};
  BY_HANDLE_FILE_INFORMATION second{};
  return GetFileInformationByHandle(a, &first) != 0 &&
         GetFileInformationByHandle(b, &second) != 0 &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

}  // namespace

std::unique_ptr<RecordFile> open_record(const std::string& path, std::string& why) {
  const HANDLE file = CreateFileW(to_utf16(path).c_str(), FILE_APPEND_DATA | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    why = system_message(GetLastError());
    return nullptr;
  }
  if (same_file(file, GetStdHandle(STD_INPUT_HANDLE))) {
    CloseHandle(file);
    why = message("it is standard input");
    return nullptr;
  }
  return std::make_unique<WindowsRecordFile>(file);
}

}  // namespace orvane
