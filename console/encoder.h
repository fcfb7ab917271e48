// SPDX-License-Identifier: GPL-3.0-or-later
// Converters from UTF-8, the encoding of every text in the source, to the
// encoding a console shows.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Converts UTF-8 text to the console's encoding; nullopt where it cannot be held.
using Encoder = std::function<std::optional<std::string>(std::string_view utf8)>;

// The encoder of a UTF-8 console: returns the text as it is.
inline std::optional<std::string> keep_utf8(std::string_view text) { return std::string(text); }

// Returns the encoder to `codeset`, a character set as nl_langinfo(CODESET)
// names it; keep_utf8 for UTF-8 and for a codeset the system cannot convert to.
Encoder encoder_for(const std::string& codeset);

}  // namespace orvane
