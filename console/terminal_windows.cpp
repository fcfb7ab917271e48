// The terminal layer on Windows.
//
// On a console (standard input and output both consoles) the four commands are
// the command interpreter's own, run through std::system: "color 3f" once,
// "cls" and "pause"; what was typed ahead is flushed from the console's input
// buffer. The texts are GBK bytes, frame byte included, when output is
// redirected or the console's output code page is 936; on a console with
// another code page they are written as UTF-16, so that a person can read them,
// and the user's code page is left as it is. Lines end in CR LF, as in a
// text-mode stream. Ctrl+C and Ctrl+Break keep the console's own handling.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdlib>
#include <string>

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

class WindowsTerminal final : public Terminal {
 public:
  WindowsTerminal()
      : input_(GetStdHandle(STD_INPUT_HANDLE)),
        output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        input_console_(is_console(input_)),
        interactive_(input_console_ && is_console(output_)),
        wide_output_(is_console(output_) && GetConsoleOutputCP() != gbk_code_page) {}

  ~WindowsTerminal() override { flush(); }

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
      return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;  // a closed pipe is its end
    }
    // Ctrl+Z at the start of a console line is the end of input.
    if (input_console_ && count > 0 && buffer[0] == '\x1a') return 0;
    return static_cast<std::ptrdiff_t>(count);
  }

  void write_text(std::string_view text) override {
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n')) {
      pending_.append(text.substr(0, at)).append("\r\n");
      text.remove_prefix(at + 1);
    }
    pending_.append(text);
    if (pending_.size() >= 1 << 16) flush();
  }

  bool flush() override {
    if (!pending_.empty() && !output_failed_) {
      output_failed_ = !(wide_output_ ? write_wide(pending_) : write_bytes(pending_));
    }
    pending_.clear();
    return !output_failed_;
  }

  void set_colours() override { run("color 3f"); }
  void clear_screen() override { run("cls"); }
  void wait_for_key(std::string_view) override { run("pause"); }  // it prints its own line

  void discard_typed_ahead() override {
    if (input_console_) FlushConsoleInputBuffer(input_);
  }

 private:
  // Runs a built-in command of the command interpreter, on a console only, and
  // waits for it; its result is not looked at.
  void run(const char* command) {
    if (!interactive_) return;
    flush();
    (void)std::system(command);  // NOLINT(cert-env33-c): fixed commands, no input in them
  }

  bool write_bytes(const std::string& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      DWORD written = 0;
      const auto chunk =
          static_cast<DWORD>(bytes.size() - done > 65536 ? 65536 : bytes.size() - done);
      if (WriteFile(output_, bytes.data() + done, chunk, &written, nullptr) == 0 || written == 0) {
        return false;
      }
      done += written;
    }
    return true;
  }

  bool write_wide(const std::string& utf8) const {
    const std::wstring wide = to_utf16(utf8);
    DWORD written = 0;
    return WriteConsoleW(output_, wide.data(), static_cast<DWORD>(wide.size()), &written,
                         nullptr) != 0;
  }

  HANDLE input_;
  HANDLE output_;
  const bool input_console_;
  const bool interactive_;
  const bool wide_output_;
  bool output_failed_ = false;
  std::string pending_;
};

}  // namespace

std::unique_ptr<Terminal> open_terminal() { return std::make_unique<WindowsTerminal>(); }

}  // namespace orvane
