// SPDX-License-Identifier: GPL-3.0-or-later
// The size of the window a text is laid out for.
#pragma once

#include <cstddef>

namespace orvane {

// A window's size in character cells.
struct WindowSize {
  std::size_t columns;
  std::size_t lines;
};

}  // namespace orvane
