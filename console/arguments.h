// SPDX-License-Identifier: GPL-3.0-or-later
// The command line in UTF-8, as every text inside is.
#pragma once

#include <string>
#include <vector>

namespace orvane {

// Returns the arguments of main, the program's name first, in UTF-8: on
// POSIX decoded from the locale's encoding; on Windows read as UTF-16 from
// the command line itself, so that a path holds any character.
std::vector<std::string> utf8_arguments(int argc, char* argv[]);

}  // namespace orvane
