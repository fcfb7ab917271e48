// SPDX-License-Identifier: GPL-3.0-or-later
// The terminal layer on Windows.
//
// On a console (standard input and output both consoles) the four commands are
// the command interpreter's own, run through std::system: "color 3f" once,
// "cls" and "pause"; what was typed ahead is flushed from the console's input
// buffer. The texts are GBK bytes, frame byte included, when output is
// redirected or the console's output code page is 936; on a console with
// another code page they are written as UTF-16, so that a person can read them,
// and the user's code page is left as it is. Lines end in CR LF, as in a
// text-mode stream. The console's colours as the user had them come back at the
// end of input, and on Ctrl+C, Ctrl+Break and closing the window, whose
// handling is otherwise the console's own: it still ends the process.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <string>

#include "console/output_queue.h"
#include "console/terminal.h"

namespace orvane {
namespace {

constexpr UINT gbk_code_page = 936;

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

std::wstring to_utf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

// Returns the system's message for the calling thread's last error, in
// English where the system has it, without its line end.
std::string last_error_text() {
  const DWORD error = GetLastError();
  char text[256] = {};
  const DWORD size =
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                     MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), text, sizeof text, nullptr);
  std::string message(text, size);
  while (!message.empty() &&
         (message.back() == '\n' || message.back() == '\r' || message.back() == '.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(error) : message;
}

// Converts UTF-8 to GBK; nullopt where a character has no GBK form.
std::optional<std::string> to_gbk(std::string_view utf8) {
  const std::wstring wide = to_utf16(utf8);
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  BOOL defaulted = FALSE;
  const int length =
      WideCharToMultiByte(gbk_code_page, 0, wide.data(), size, nullptr, 0, nullptr, &defaulted);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(gbk_code_page, 0, wide.data(), size, bytes.data(), length, nullptr,
                      &defaulted);
  if (defaulted != FALSE || length == 0) return std::nullopt;
  return bytes;
}

// The console's colours before "color 3f", for the console event routine,
// which runs on a thread of its own.
struct SavedColours {
  HANDLE output = INVALID_HANDLE_VALUE;
  WORD attributes = 0;
  volatile LONG saved = 0;
};
SavedColours g_saved_colours;

// Paints the whole screen buffer in the saved colours and makes them the
// colours of what is written next.
void restore_colours() {
  if (g_saved_colours.saved == 0) return;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(g_saved_colours.output, &info) == 0) return;
  const auto cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD painted = 0;
  FillConsoleOutputAttribute(g_saved_colours.output, g_saved_colours.attributes, cells, COORD{0, 0},
                             &painted);
  SetConsoleTextAttribute(g_saved_colours.output, g_saved_colours.attributes);
}

// Restores the colours, then lets the console's own handling go on (FALSE).
BOOL WINAPI on_console_event(DWORD) {
  restore_colours();
  return FALSE;
}

void save_colours(HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(output, &info) == 0) return;
  g_saved_colours.output = output;
  g_saved_colours.attributes = info.wAttributes;
  g_saved_colours.saved = 1;
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

// Standard output on Windows: lines end in CR LF, as in a text-mode stream; a
// console whose code page is not 936 gets UTF-16, so that a person can read it.
class StandardOutput final : public OutputQueue::Stream {
 public:
  StandardOutput(HANDLE output, bool wide) : output_(output), wide_(wide) {}

  bool write_all(std::string_view bytes) override {
    return wide_ ? write_wide(bytes) : write_bytes(bytes);
  }
  std::string last_error() const override { return last_error_text(); }
  void queue(std::string_view text, std::string& pending) override {
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n')) {
      pending.append(text.substr(0, at)).append("\r\n");
      text.remove_prefix(at + 1);
    }
    pending.append(text);
  }

 private:
  bool write_bytes(std::string_view bytes) const {
    while (!bytes.empty()) {
      DWORD written = 0;
      const auto chunk = static_cast<DWORD>(bytes.size() > 65536 ? 65536 : bytes.size());
      if (WriteFile(output_, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) {
        return false;
      }
      bytes.remove_prefix(written);
    }
    return true;
  }

  bool write_wide(std::string_view utf8) const {
    const std::wstring wide = to_utf16(utf8);
    DWORD written = 0;
    return WriteConsoleW(output_, wide.data(), static_cast<DWORD>(wide.size()), &written,
                         nullptr) != 0;
  }

  HANDLE output_;
  const bool wide_;
};

class WindowsTerminal final : public Terminal {
 public:
  WindowsTerminal()
      : input_(GetStdHandle(STD_INPUT_HANDLE)),
        output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        input_console_(is_console(input_)),
        interactive_(input_console_ && is_console(output_)),
        wide_output_(is_console(output_) && GetConsoleOutputCP() != gbk_code_page),
        stream_(output_, wide_output_),
        queue_(stream_) {}

  ~WindowsTerminal() override {
    flush();
    if (!interactive_) return;
    restore_colours();
    SetConsoleCtrlHandler(on_console_event, FALSE);
  }

  bool interactive() const override { return interactive_; }
  bool frame_as_glyph() const override { return wide_output_; }

  Encoder encoder() const override {
    if (wide_output_) return keep_utf8;
    return to_gbk;
  }

  std::ptrdiff_t read_input(char* buffer, std::size_t size) override {
    if (input_console_) flush();
    DWORD count = 0;
    const DWORD wanted = size > 65536 ? 65536 : static_cast<DWORD>(size);
    if (ReadFile(input_, buffer, wanted, &count, nullptr) == 0) {
      if (GetLastError() == ERROR_BROKEN_PIPE) return 0;  // a closed pipe is its end
      queue_.fail(StreamFailure::Stream::input);
      return -1;
    }
    // Ctrl+Z at the start of a console line is the end of input.
    if (input_console_ && count > 0 && buffer[0] == '\x1a') return 0;
    return static_cast<std::ptrdiff_t>(count);
  }

  void write_text(std::string_view text) override { queue_.write_text(text); }
  bool flush() override { return queue_.flush(); }
  const std::optional<StreamFailure>& failure() const override { return queue_.failure(); }

  void set_colours() override {
    if (interactive_) save_colours(output_);
    run("color 3f");
  }
  void clear_screen() override { run("cls"); }
  void wait_for_key(std::string_view) override { run("pause"); }  // it prints its own line

  void discard_typed_ahead() override {
    if (input_console_) FlushConsoleInputBuffer(input_);
  }

  std::optional<WindowSize> window_size() const override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!interactive_ || GetConsoleScreenBufferInfo(output_, &info) == 0) return std::nullopt;
    return WindowSize{static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1),
                      static_cast<std::size_t>(info.srWindow.Bottom - info.srWindow.Top + 1)};
  }

  // The line is the calculator's own; "pause" only waits.
  void wait_for_more(std::string_view line) override {
    if (!interactive_) return;
    write_text(line);
    run("pause >nul");
    run("cls");
  }

 private:
  // Runs a built-in command of the command interpreter, on a console only, and
  // waits for it; its result is not looked at.
  void run(const char* command) {
    if (!interactive_) return;
    flush();
    (void)std::system(command);  // NOLINT(cert-env33-c): fixed commands, no input in them
  }

  HANDLE input_;
  HANDLE output_;
  const bool input_console_;
  const bool interactive_;
  const bool wide_output_;
  StandardOutput stream_;
  OutputQueue queue_;
};

}  // namespace

// The quiet form never asks for the console commands, so both forms are one.
std::unique_ptr<Terminal> open_terminal(bool) { return std::make_unique<WindowsTerminal>(); }

}  // namespace orvane
