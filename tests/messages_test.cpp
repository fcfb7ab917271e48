// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/messages.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(MessagesTest, FillReplacesTheFirstPlaceholder) {
  EXPECT_EQ(fill("extra operand '%s'", "x"), "extra operand 'x'");
  EXPECT_EQ(fill("“%s”不允许带参数 %s", "--quiet"), "“--quiet”不允许带参数 %s");
  EXPECT_EQ(fill("no placeholder", "x"), "no placeholder");
}

// A translation may put the values in its own order.
TEST(MessagesTest, FillReplacesNumberedPlaceholders) {
  EXPECT_EQ(fill("the operator %2$s right after the operator %1$s", {"+", "/"}),
            "the operator / right after the operator +");
  EXPECT_EQ(fill("%1$s%2$s%1$s", {"a", "b"}), "aba");
  EXPECT_EQ(fill("100%% of %1$s", {"x"}), "100% of x");
  EXPECT_EQ(fill("%1$s and %3$s", {"x"}), "x and %3$s");
  EXPECT_EQ(fill("%s stays", {"x"}), "%s stays");
  EXPECT_EQ(fill("%9$s%1$s", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}), "91");
}

// Without a translation for the running locale a message is its English self.
TEST(MessagesTest, UntranslatedMessageIsTheEnglish) {
  EXPECT_STREQ(message("out of memory"), "out of memory");
}

}  // namespace
}  // namespace orvane
