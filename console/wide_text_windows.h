// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions on Windows between UTF-8, the encoding of every text in the
// source, and what the console and redirected streams take: UTF-16 and GBK.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Returns `utf8` in UTF-16.
std::wstring to_utf16(std::string_view utf8);

// Returns `wide` in UTF-8.
std::string to_utf8(std::wstring_view wide);

// Returns `utf8` in GBK (code page 936); nullopt where a character has no GBK form.
std::optional<std::string> to_gbk(std::string_view utf8);

}  // namespace orvane
