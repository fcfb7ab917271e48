// SPDX-License-Identifier: GPL-3.0-or-later
// Messages on Windows, where the C library has no gettext: the string table of
// the user's UI language in the executable's resources, English where there is
// no table for it. Messages are UTF-8 here; each stream gets them in a form
// its reader takes.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include "text/messages_windows.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "text/message_numbers.h"
#include "text/message_streams.h"
#include "text/messages.h"
#include "text/wide_text_windows.h"

namespace orvane {
namespace {

const LANGID english_us = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
LANGID g_language = english_us;

// Returns the table for the user's UI language: Simplified Chinese (as in
// mainland China and Singapore), else English.
LANGID table_language() {
  const LANGID ui = GetUserDefaultUILanguage();
  const bool simplified =
      SUBLANGID(ui) == SUBLANG_CHINESE_SIMPLIFIED || SUBLANGID(ui) == SUBLANG_CHINESE_SINGAPORE;
  return PRIMARYLANGID(ui) == LANG_CHINESE && simplified
             ? MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED)
             : english_us;
}

// Returns string `number` of the table in `language`, or nullopt where there
// is none. A table's strings come in blocks of 16, each a length and its
// UTF-16 units.
std::optional<std::wstring> load_string(unsigned number, LANGID language) {
  HRSRC found = FindResourceExW(nullptr, MAKEINTRESOURCEW(6) /* RT_STRING */,
                                MAKEINTRESOURCEW(number / 16 + 1), language);
  if (found == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(nullptr, found);
  const auto* block = static_cast<const WCHAR*>(loaded != nullptr ? LockResource(loaded) : nullptr);
  if (block == nullptr) return std::nullopt;
  for (unsigned skipped = 0; skipped < number % 16; ++skipped) block += 1 + *block;
  if (*block == 0) return std::nullopt;
  return std::wstring(block + 1, *block);
}

// Returns the number of `english` in the string tables, 0 where it has none.
unsigned number_of(const char* english) {
  const MessageNumber* first = message_numbers;
  const MessageNumber* last = message_numbers + message_number_count;
  const MessageNumber* found =
      std::lower_bound(first, last, english, [](const MessageNumber& row, const char* text) {
        return std::strcmp(row.english, text) < 0;
      });
  return found != last && std::strcmp(found->english, english) == 0 ? found->number : 0;
}

// Returns true when `stream` (stdout or stderr) is a console.
bool is_console(std::FILE* stream) {
  HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Returns the system's text for `error` in `language`, nullopt where it has
// none in that language.
std::optional<std::wstring> format_message(DWORD error, LANGID language) {
  wchar_t text[512] = {};
  const DWORD size = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, error, language, text, 512, nullptr);
  if (size == 0) return std::nullopt;
  return std::wstring(text, size);
}

// Drops the line end and the final full stop (English or Chinese) of a
// system message, which goes at the end of a diagnostic line.
std::wstring trimmed(std::wstring text) {
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  if (!text.empty() && (text.back() == L'.' || text.back() == L'\u3002')) text.pop_back();
  return text;
}

}  // namespace

void init_messages() { g_language = table_language(); }

// The text must be one both standard streams can hold, as the messages are.
std::string system_message(unsigned long error) {
  for (const LANGID language : {g_language, english_us}) {
    const std::optional<std::wstring> text = format_message(error, language);
    if (!text) continue;
    const std::string utf8 = to_utf8(trimmed(*text));
    if (!utf8.empty() && stream_encoding(stdout).holds(utf8) &&
        stream_encoding(stderr).holds(utf8)) {
      return utf8;
    }
  }
  return "error " + std::to_string(error);
}

// Each string is loaded once, for the whole run; one a standard stream
// cannot hold (none, in UTF-16 or GBK) stays English.
const char* message(const char* english) {
  static std::map<unsigned, std::string> loaded;
  const unsigned number = number_of(english);
  if (number == 0 || g_language == english_us) return english;
  const auto known = loaded.find(number);
  if (known != loaded.end()) return known->second.empty() ? english : known->second.c_str();
  const std::optional<std::wstring> text = load_string(number, g_language);
  std::string translated = text ? to_utf8(*text) : std::string();
  if (!stream_encoding(stdout).holds(translated) || !stream_encoding(stderr).holds(translated)) {
    translated.clear();
  }
  const std::string& kept = loaded.emplace(number, std::move(translated)).first->second;
  return kept.empty() ? english : kept.c_str();
}

// A console shows UTF-16 whatever its code page; a redirected stream gets GBK
// bytes, as the calculator's texts are, through the text-mode stream.
bool write_message(std::FILE* stream, std::string_view text) {
  if (is_console(stream)) {
    HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    (void)std::fflush(stream);
    return write_console(handle, text);
  }
  const std::string bytes = stream_encoding(stream).encode(text).value_or(std::string(text));
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

const Encoding& stream_encoding(std::FILE* stream) {
  static const Encoding output = stream_encoding_windows(is_console(stdout));
  static const Encoding errors = stream_encoding_windows(is_console(stderr));
  return stream == stderr ? errors : output;
}

// The C library's own words, in English.
std::string system_reason(int error) { return std::strerror(error); }

}  // namespace orvane
