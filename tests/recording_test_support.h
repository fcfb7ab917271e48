// SPDX-License-Identifier: GPL-3.0-or-later
// A line's recorded evaluation, as every view of it starts from.
#pragma once

#include <string>

#include "engine_test_support.h"
#include "learn/recording.h"

namespace orvane::test {

// Records `line` from the reset state, then resets.
inline Recording recording_of(const std::string& line) {
  return on_line(line, [] { return Recorder().evaluate(); });
}

}  // namespace orvane::test
