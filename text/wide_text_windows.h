// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions on Windows between UTF-8, the encoding of every text in the
// source, and what the console and redirected streams take: UTF-16 and GBK.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text/encoding.h"

namespace orvane {

// Returns `utf8` in UTF-16.
std::wstring to_utf16(std::string_view utf8);

// Returns `wide` in UTF-8.
std::string to_utf8(std::wstring_view wide);

// Writes UTF-8 `utf8` on `console`, the HANDLE of a console screen buffer, as
// UTF-16, which it shows whatever its code page. Returns false when it failed.
bool write_console(void* console, std::string_view utf8);

// Returns `utf8` in GBK (code page 936); nullopt where a character has no GBK form.
std::optional<std::string> to_gbk(std::string_view utf8);

// Returns the encoding of a standard stream on Windows: UTF-8 on a console,
// which takes it as UTF-16; GBK when redirected, its ambiguous characters
// wide. What is typed is measured as its bytes are (keep_bytes): in the
// console's code page, a byte that starts no UTF-8 character takes one column,
// as each byte of a double-byte character does.
Encoding stream_encoding_windows(bool console);

}  // namespace orvane
