// SPDX-License-Identifier: GPL-3.0-or-later
// The system's own words on Windows, in the user's language.
#pragma once

#include <string>

namespace orvane {

// Returns the system's message for the Windows error code `error`, in UTF-8:
// in the UI language the messages are in (init_messages), in English where
// the system has no text in that language, "error N" where it has none at
// all; without its line end or its final full stop.
std::string system_message(unsigned long error);

}  // namespace orvane
