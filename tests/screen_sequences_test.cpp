// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/screen_sequences.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// A capability's padding goes, whatever its form; what only looks like it
// stays.
TEST(ScreenSequencesTest, PaddingIsDropped) {
  const struct {
    const char* capability;
    const char* sent;
  } cases[] = {{"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},  // vt100's clear
               {"\x1b[K$<3>", "\x1b[K"},
               {"$<2*/>\x1b[7m", "\x1b[7m"},
               {"\x1b[2J$<1.5*>\x1b[H", "\x1b[2J\x1b[H"},
               {"\x1b[?1049h", "\x1b[?1049h"},
               {"$<>x", "$<>x"},
               {"a$<b>c", "a$<b>c"},
               {"$<5", "$<5"},
               {"", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(without_padding(c.capability), c.sent) << testing::PrintToString(c.capability);
  }
}

}  // namespace
}  // namespace orvane
