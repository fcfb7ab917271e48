// SPDX-License-Identifier: GPL-3.0-or-later
// The messages on the standard streams: each stream's encoding, a message
// written in it, and the system's words for an error. Made by the platform's
// messages (gettext and iconv on POSIX, string tables on Windows).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "text/encoding.h"

namespace orvane {

// Returns the encoding `stream` (stdout or stderr) is written in: the
// locale's on POSIX systems; on Windows UTF-8 on a console (which takes it as
// UTF-16) and GBK when redirected.
const Encoding& stream_encoding(std::FILE* stream);

// Writes UTF-8 `text` on `stream` (stdout or stderr) in its encoding.
// Returns false when it failed.
bool write_message(std::FILE* stream, std::string_view text);

// Returns the system's words for `error`, an errno value, in UTF-8: in the
// user's language where the standard streams can hold it, else in English.
std::string system_reason(int error);

}  // namespace orvane
