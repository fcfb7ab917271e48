// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal/screen_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

// Runs choose_screen_way over a table of hosts, handing it a callback in place of the console's
// real mode switch. Each row fixes both the way chosen and whether the callback ran, so a needless
// mode change fails even when the way is right.
struct ChoiceCase {
  std::string name;
  bool console;
  const char* wt_session;  // null: WT_SESSION unset
  bool accepted;           // what turning virtual-terminal processing on answers
  ScreenWay way;
  bool mode_tried;  // whether the console's mode was touched
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class ScreenChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ScreenChoiceTest, ByHostConsoleAndMode) {
  const ChoiceCase& c = GetParam();
  // Stays false unless choose_screen_way calls the callback, which is how the test sees an
  // attempt.
  bool tried = false;
  const ScreenWay way = choose_screen_way(c.console, c.wt_session, [&] {
    tried = true;
    return c.accepted;
  });
  EXPECT_EQ(way, c.way);
  EXPECT_EQ(tried, c.mode_tried);
}

const char* const session = "0b3a9e5c-5f39-4b7e-9d2a-6c1f4e8a7d10";
using W = ScreenWay;

// With a console and a session, a refused mode falls back to screen_buffer. The redirected rows
// would accept the mode, yet must give none without trying it.
INSTANTIATE_TEST_SUITE_P(
    Hosts, ScreenChoiceTest,
    ::testing::Values(
        ChoiceCase{"WindowsTerminalAccepting", true, session, true, W::sequences, true},
        ChoiceCase{"WindowsTerminalRefusing", true, session, false, W::screen_buffer, true},
        ChoiceCase{"ClassicConsole", true, nullptr, true, W::screen_buffer, false},
        ChoiceCase{"EmptySessionIsNoHost", true, "", true, W::screen_buffer, false},
        ChoiceCase{"RedirectedInWindowsTerminal", false, session, true, W::none, false},
        ChoiceCase{"RedirectedElsewhere", false, nullptr, true, W::none, false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace orvane
