// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/wide_text_windows.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace orvane {
namespace {

constexpr UINT gbk_code_page = 936;

}  // namespace

std::wstring to_utf16(std::string_view utf8) {
  // The conversion call reports a zero length as an error, so an empty text returns before it.
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // With no buffer this call only measures, in UTF-16 units: the three UTF-8 bytes of "，" give 1.
  // As the size is passed explicitly, no terminating NUL is counted, and the second call fills the
  // string exactly.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string to_utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), length, nullptr, nullptr);
  return text;
}

bool write_console(void* console, std::string_view utf8) {
  const std::wstring wide = to_utf16(utf8);
  DWORD written = 0;
  return WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
         0;
}

std::optional<std::string> to_gbk(std::string_view utf8) {
  const std::wstring wide = to_utf16(utf8);
  // Empty input must succeed here, since a length of 0 further down means failure.
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  BOOL defaulted = FALSE;
  const int length =
      WideCharToMultiByte(gbk_code_page, 0, wide.data(), size, nullptr, 0, nullptr, &defaulted);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(gbk_code_page, 0, wide.data(), size, bytes.data(), length, nullptr,
                      &defaulted);
  // One replaced character discards the whole result, so texts_for_stream, given this encoder,
  // returns all its texts unconverted instead of mixing encodings.
  if (defaulted != FALSE || length == 0) return std::nullopt;
  return bytes;
}

Encoding stream_encoding_windows(bool console) {
  // Text for a console stays UTF-8 here because write_console converts it to UTF-16 itself.
  if (console) return {keep_utf8, keep_bytes, AmbiguousWidth::narrow};
  return {to_gbk, keep_bytes, AmbiguousWidth::wide, false};
}

}  // namespace orvane
