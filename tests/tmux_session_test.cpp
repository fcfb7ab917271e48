// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' tmux sessions keep to themselves: two at once in one process,
// each on a server of its own that it alone ends.
#include "tmux_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace orvane {
namespace {

TEST(TmuxSessionTest, EachSessionEndsOnlyItsOwnServer) {
  if (std::string(TMUX_PROGRAM).empty()) GTEST_SKIP() << "tmux is missing";
  const auto second = std::make_unique<test::TmuxSession>("echo second-$((6*7)); exec cat");
  std::string first_socket;
  {
    const test::TmuxSession first("echo first-$((6*7)); exec cat");
    first_socket = first.socket();
    EXPECT_NE(first_socket, second->socket());
    ASSERT_TRUE(first.wait_for("first-42")) << first.screen();
    ASSERT_TRUE(second->wait_for("second-42")) << second->screen();
    EXPECT_EQ(second->screen().find("first-42"), std::string::npos) << second->screen();
  }
  // The first server is gone with its folder; the second still answers.
  EXPECT_NE(access(first_socket.c_str(), F_OK), 0) << first_socket;
  EXPECT_EQ(access(second->socket().c_str(), F_OK), 0) << second->socket();
  second->keys({"still-here", "Enter"});
  EXPECT_TRUE(second->wait_for("still-here\nstill-here")) << second->screen();
}

}  // namespace
}  // namespace orvane
