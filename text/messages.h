// SPDX-License-Identifier: GPL-3.0-or-later
// Messages that are not the calculator's own texts (usage, version,
// diagnostics, the trace's words): English in the source, shown in the user's
// language where a translation is installed. The calculator's texts never
// change with the locale. Every message is UTF-8 inside the program.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace orvane {

// Finds the user's language and its translations: on POSIX systems from
// LC_CTYPE and LC_MESSAGES, in share/locale beside the executable's folder,
// else the installed locale folder; on Windows from the user's UI language, in
// the executable's string tables. Call once, first thing.
void init_messages();

// Returns the translation of `english`, in UTF-8, where one is installed and
// the standard streams' encodings can hold it; `english` itself otherwise, so
// that no message is ever written as question marks.
const char* message(const char* english);

// Marks `english` as a message to translate where it stands in a table;
// message() finds its translation where it is shown.
constexpr const char* to_translate(const char* english) { return english; }

// Returns `pattern` with its first "%s" replaced by `argument`.
std::string fill(std::string_view pattern, std::string_view argument);

// Returns `pattern` with each numbered placeholder "%N$s" replaced by the N-th
// of `arguments` (from 1), and "%%" by "%", so that a translation may put the
// values in its own order. A placeholder without its argument stays as it is.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// Appends fill(pattern, arguments) to `text`.
void append_filled(std::string& text, std::string_view pattern,
                   std::initializer_list<std::string_view> arguments);

}  // namespace orvane
