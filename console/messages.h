// SPDX-License-Identifier: GPL-3.0-or-later
// Messages that are not the calculator's own texts (usage, version,
// diagnostics, the trace's words): English in the source, shown in the user's
// language where a translation is installed. The calculator's texts never
// change with the locale.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/encoder.h"

namespace orvane {

// Finds the user's language and its translations: on POSIX systems from
// LC_CTYPE and LC_MESSAGES, in share/locale beside the executable's folder,
// else the installed locale folder; on Windows from the user's UI language, in
// the executable's string tables. Call once, first thing.
void init_messages();

// Returns the translation of `english`, or `english` itself.
const char* message(const char* english);

// Writes `text`, in the messages' encoding, on `stream` (stdout or stderr) in
// a form its reader takes: as it is on POSIX systems; on Windows as UTF-16 on
// a console and as GBK bytes when redirected. Returns false when it failed.
bool write_message(std::FILE* stream, std::string_view text);

// Returns the converter from UTF-8 to the messages' encoding, given `console`,
// the console's converter from UTF-8: that one on POSIX, where the messages
// come in the locale's encoding; none on Windows, where they are UTF-8.
Encoder messages_from_utf8(const Encoder& console);

// Returns the converter from the messages' encoding to the console's, given
// `console`: none on POSIX, `console` itself on Windows.
Encoder messages_to_console(const Encoder& console);

// Returns `pattern` with its first "%s" replaced by `argument`.
std::string fill(std::string_view pattern, std::string_view argument);

// Returns `pattern` with each numbered placeholder "%N$s" replaced by the N-th
// of `arguments` (from 1), and "%%" by "%", so that a translation may put the
// values in its own order. A placeholder without its argument stays as it is.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> arguments);

}  // namespace orvane
