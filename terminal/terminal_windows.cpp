// SPDX-License-Identifier: GPL-3.0-or-later
// The Terminal of Windows: the console, or redirected standard streams.
//
// On a console (standard input and output both consoles) the console's title
// is the calculator's while it runs, and the screen is its own: in Windows
// Terminal, where the console takes virtual-terminal sequences, the alternate
// screen in 24-bit aqua, as on a POSIX terminal; on a classic console a
// screen buffer of its own, active while it runs, the user's untouched. The
// user's title and screen come back at every end: the end of input, Ctrl+C,
// Ctrl+Break and closing the window, whose handling is otherwise the console's
// own (it still ends the process). On a screen buffer the three commands are
// the command interpreter's own, run with that buffer as their standard
// output: "color 3f" once, "cls" and "pause"; with sequences only "pause" is
// run. What was typed ahead is flushed from the console's input buffer. On a
// console the texts go out as UTF-16, whatever the code page, the frame as
// U+266B; redirected, they are GBK bytes, the frame byte 0x0E included, with
// lines ending in CR LF as in a text-mode stream.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "terminal/key_bytes.h"
#include "terminal/key_meaning.h"
#include "terminal/output_queue.h"
#include "terminal/screen_choice.h"
#include "terminal/screen_owner_windows.h"
#include "terminal/screen_sequences.h"
#include "terminal/terminal.h"
#include "text/messages_windows.h"
#include "text/wide_text_windows.h"

namespace orvane {
namespace {

constexpr DWORD pause_deaf_ms = 500;  // after keys, the pause takes none this soon

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Returns the system's message for the calling thread's last error, in the
// user's language.
std::string last_error_text() { return system_message(GetLastError()); }

// Standard output on Windows: lines end in CR LF, as in a text-mode stream; a
// console gets UTF-16, so that it shows every character whatever its code page.
class StandardOutput final : public OutputQueue::Stream {
 public:
  StandardOutput(HANDLE output, bool wide) : output_(output), wide_(wide) {}

  // Writes on `output` from now on: the calculator's screen buffer.
  void write_on(HANDLE output) { output_ = output; }

  bool write_all(std::string_view bytes) override {
    return wide_ ? write_console(output_, bytes) : write_bytes(bytes);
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

  HANDLE output_;
  const bool wide_;
};

class WindowsTerminal final : public Terminal {
 public:
  WindowsTerminal()
      : Terminal(stream_),
        input_(GetStdHandle(STD_INPUT_HANDLE)),
        output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        input_console_(is_console(input_)),
        output_console_(is_console(output_)),
        interactive_(input_console_ && output_console_),
        encoding_(stream_encoding_windows(output_console_)),
        screen_(output_),
        stream_(output_, output_console_) {}

  ~WindowsTerminal() override {
    flush();
    if (interactive_) screen_owner::release();
  }

  bool interactive() const override { return interactive_; }
  // A console shows the frame byte as a control character, or as nothing in
  // code page 936: there it is drawn as the glyph.
  bool frame_as_glyph() const override { return output_console_; }

  const Encoding& encoding() const override { return encoding_; }
  // A console's input comes in its input code page; redirected input in GBK,
  // as the output goes.
  LineEncoding line_encoding() const override {
    if (!input_console_) return LineEncoding::double_byte;
    switch (GetConsoleCP()) {
      case 936: return LineEncoding::double_byte;
      case CP_UTF8: return LineEncoding::utf8;
      default: return LineEncoding::bytes;
    }
  }

  std::ptrdiff_t read_input(char* buffer, std::size_t size) override {
    if (input_console_) flush();
    DWORD count = 0;
    const DWORD wanted = size > 65536 ? 65536 : static_cast<DWORD>(size);
    for (;;) {
      SetLastError(ERROR_SUCCESS);
      if (ReadFile(input_, buffer, wanted, &count, nullptr) == 0) {
        if (GetLastError() == ERROR_BROKEN_PIPE) return 0;  // a closed pipe is its end
        input_failed(last_error_text());
        return -1;
      }
      if (!interrupted(count)) break;
    }
    // Ctrl+Z at the start of a console line is the end of input.
    if (input_console_ && count > 0 && buffer[0] == '\x1a') return 0;
    return static_cast<std::ptrdiff_t>(count);
  }

  void take_screen() override {
    if (!interactive_) return;
    screen_owner::take(output_);
    way_ = choose_screen_way(true, std::getenv("WT_SESSION"), screen_owner::accept_sequences);
    if (way_ == ScreenWay::sequences) {
      flush();  // what is queued goes out before the screen is taken
      screen_owner::take_screen_by_sequences();
      return;
    }
    screen_ = screen_owner::take_screen_buffer(output_);
    stream_.write_on(screen_);
    run(L"color 3f");
  }
  void clear_screen() override {
    if (way_ != ScreenWay::sequences) {
      run(L"cls");
      return;
    }
    write_text(clear_sequence);
    flush();
  }
  // The command interpreter's pause prints its own line. After keys, what is
  // pressed in the first half second is dropped before it runs.
  void wait_for_key(std::string_view, bool after_keys) override {
    if (after_keys && interactive_) {
      const ULONGLONG until = GetTickCount64() + pause_deaf_ms;
      for (ULONGLONG now = GetTickCount64(); now < until; now = GetTickCount64()) {
        (void)WaitForSingleObject(input_, static_cast<DWORD>(until - now));
        FlushConsoleInputBuffer(input_);
      }
    }
    run(L"pause");
  }

  void discard_typed_ahead() override {
    if (input_console_) FlushConsoleInputBuffer(input_);
  }

  std::optional<WindowSize> window_size() const override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!output_console_ || GetConsoleScreenBufferInfo(screen_, &info) == 0) return std::nullopt;
    return WindowSize{static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1),
                      static_cast<std::size_t>(info.srWindow.Bottom - info.srWindow.Top + 1)};
  }

  bool draws_views() const override { return interactive_; }

  // Marked text takes the screen's colours the other way round.
  void write_marked(std::string_view utf8) override {
    if (way_ == ScreenWay::sequences) {
      write_text(marked_sequence);
      write_utf8(utf8);
      write_text(unmarked_sequence);
      return;
    }
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!interactive_ || GetConsoleScreenBufferInfo(screen_, &info) == 0) {
      write_utf8(utf8);
      return;
    }
    flush();
    const WORD colours = info.wAttributes;
    const auto reversed = static_cast<WORD>(((colours & 0x0fU) << 4) | ((colours & 0xf0U) >> 4));
    SetConsoleTextAttribute(screen_, reversed);
    write_utf8(utf8);
    flush();
    SetConsoleTextAttribute(screen_, colours);
  }

  // In the screen buffer, the row of the window's own; with sequences, as a
  // POSIX terminal does.
  void start_row(std::size_t row) override {
    if (way_ == ScreenWay::sequences) {
      write_text("\x1b[" + std::to_string(row + 1) + "H\x1b[K");
      return;
    }
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!interactive_ || GetConsoleScreenBufferInfo(screen_, &info) == 0) return;
    flush();
    const COORD start{0, static_cast<SHORT>(info.srWindow.Top + static_cast<SHORT>(row))};
    const auto width = static_cast<DWORD>(info.dwSize.X);
    DWORD written = 0;
    FillConsoleOutputCharacterW(screen_, L' ', width, start, &written);
    FillConsoleOutputAttribute(screen_, info.wAttributes, width, start, &written);
    SetConsoleCursorPosition(screen_, start);
  }

  Key read_key() override {
    if (!interactive_) return {Key::Kind::end_of_input};
    flush();
    return console_key();
  }

  // The line is the calculator's own; the key is read from the console's
  // input itself, which tells Enter, q and Esc apart and a new window size.
  MoreKey wait_for_more(std::string_view line) override {
    if (!interactive_) return MoreKey::skip;
    write_utf8(line);
    flush();
    const MoreKey key = more_key_of(console_key());
    const std::optional<WindowSize> window = window_size();
    write_text("\r" + std::string(window ? window->columns - 1 : 0, ' ') + "\r");
    return key;
  }

 private:
  // Reads key presses from the console's input until one that is not a shift
  // key, or a new size of the screen buffer; Ctrl+C stays the console's. A
  // console that is gone is the end of input.
  Key console_key() const {
    DWORD mode = 0;
    GetConsoleMode(input_, &mode);
    SetConsoleMode(input_, (mode | ENABLE_WINDOW_INPUT | ENABLE_PROCESSED_INPUT) &
                               ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    Key key{Key::Kind::end_of_input};
    for (;;) {
      INPUT_RECORD record{};
      DWORD count = 0;
      if (ReadConsoleInputW(input_, &record, 1, &count) == 0 || count == 0) break;
      if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        key = Key{Key::Kind::resized};
        break;
      }
      if (record.EventType != KEY_EVENT || record.Event.KeyEvent.bKeyDown == 0) continue;
      const std::optional<Key> known = key_of(record.Event.KeyEvent);
      if (!known) continue;  // a shift key alone
      key = *known;
      break;
    }
    SetConsoleMode(input_, mode);
    return key;
  }

  // Returns the key a key event is, or nullopt for a shift key alone.
  static std::optional<Key> key_of(const KEY_EVENT_RECORD& event) {
    using K = Key::Kind;
    switch (event.wVirtualKeyCode) {
      case VK_SHIFT:
      case VK_CONTROL:
      case VK_MENU:
      case VK_CAPITAL:
      case VK_LWIN:
      case VK_RWIN: return std::nullopt;
      case VK_RETURN: return Key{K::enter};
      case VK_BACK: return Key{K::backspace};
      case VK_ESCAPE: return Key{K::escape};
      case VK_LEFT: return Key{K::left};
      case VK_RIGHT: return Key{K::right};
      case VK_UP: return Key{K::up};
      case VK_DOWN: return Key{K::down};
      case VK_PRIOR: return Key{K::page_up};
      case VK_NEXT: return Key{K::page_down};
      case VK_HOME: return Key{K::home};
      case VK_END: return Key{K::end};
      default: break;
    }
    const WCHAR typed = event.uChar.UnicodeChar;
    if (typed >= 0x20 && typed < 0x7f) return Key{K::character, static_cast<char>(typed)};
    if (typed == 0x0c) return Key{K::redraw};  // Ctrl+L
    return Key{K::other};
  }

  // Returns true when Ctrl+C or Ctrl+Break cut a console read short: no byte,
  // and the read aborted. The console's own handling then ends the process on
  // a thread of its own; this one waits for it, and reads again if it did not
  // (where the user's console ignores Ctrl+C), so that an interrupt is never
  // taken for the end of input.
  bool interrupted(DWORD count) const {
    if (!input_console_ || count != 0 || GetLastError() != ERROR_OPERATION_ABORTED) return false;
    Sleep(1000);
    return true;
  }

  // Runs a built-in command of the command interpreter (%ComSpec%) with the
  // calculator's screen buffer as its standard output, on a console only, and
  // waits for it; its result is not looked at.
  void run(const wchar_t* command) {
    if (!interactive_) return;
    flush();
    wchar_t interpreter[MAX_PATH] = {};
    const DWORD found = GetEnvironmentVariableW(L"ComSpec", interpreter, MAX_PATH);
    std::wstring line = std::wstring(L"cmd.exe /c ") + command;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input_;
    startup.hStdOutput = screen_;
    startup.hStdError = screen_;
    PROCESS_INFORMATION process{};
    if (CreateProcessW(found > 0 && found < MAX_PATH ? interpreter : nullptr, line.data(), nullptr,
                       nullptr, TRUE, 0, nullptr, nullptr, &startup, &process) == 0) {
      return;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }

  HANDLE input_;
  HANDLE output_;
  const bool input_console_;
  const bool output_console_;
  const bool interactive_;
  const Encoding encoding_;
  HANDLE screen_;  // where the calculator draws: its own buffer once taken
  ScreenWay way_ = ScreenWay::none;
  StandardOutput stream_;
};

}  // namespace

// The quiet form never asks for the console commands, so both forms are one.
std::unique_ptr<Terminal> open_terminal(bool) { return std::make_unique<WindowsTerminal>(); }

}  // namespace orvane
