// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/messages.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(MessagesTest, FillReplacesTheFirstPlaceholder) {
  EXPECT_EQ(fill("extra operand '%s'", "x"), "extra operand 'x'");
  EXPECT_EQ(fill("“%s”不允许带参数 %s", "--quiet"), "“--quiet”不允许带参数 %s");
  EXPECT_EQ(fill("no placeholder", "x"), "no placeholder");
}

// Without a translation for the running locale a message is its English self.
TEST(MessagesTest, UntranslatedMessageIsTheEnglish) {
  EXPECT_STREQ(message("out of memory"), "out of memory");
}

}  // namespace
}  // namespace orvane
