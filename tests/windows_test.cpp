// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the Windows build, orvane.exe, under wine: off a console with the same
// golden transcripts as on POSIX (GBK bytes, lines ending in CR LF as in a
// text-mode stream), and on wine's console inside tmux, where the command
// interpreter's "color 3f", "pause" and "cls" do the work.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "tmux_session.h"

namespace orvane {
namespace {

const std::string exe = ORVANE_WINDOWS_EXE;
const std::string wine = WINE_PROGRAM;
const std::string prefix = WINE_PREFIX;

class WindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (exe.empty() || wine.empty()) {
      GTEST_SKIP() << "orvane.exe or wine is missing (the MinGW-w64 cross compiler or wine could "
                      "not be installed, or this build was not given orvane.exe), so the Windows "
                      "build is not tested here";
    }
  }
};

std::string read_file(const std::string& name) {
  std::ifstream in(std::string(SESSIONS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string with_crlf(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

test::Finished run_exe(const std::string& input, const std::vector<std::string>& options = {}) {
  std::vector<std::string> arguments{exe};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return test::run_program(wine, input,
                           test::inherited_env({"WINEDEBUG=-all", "WINEPREFIX=" + prefix}),
                           test::Feed::file, arguments);
}

TEST_F(WindowsTest, OffAConsoleTheTextsAreGbkBytes) {
  const test::Finished finished = run_exe(read_file("outcomes.in"));
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(finished.output, with_crlf(read_file("outcomes.gbk.out")));
}

TEST_F(WindowsTest, OffAConsoleEveryLineIsAnswered) {
  std::string input;
  for (int i = 0; i < 10000; ++i) input += std::to_string(i) + "+1#\r\n";
  const test::Finished finished = run_exe(input);
  EXPECT_EQ(finished.status, 0);
  std::size_t results = 0;
  const std::string label = "\xbc\xc6\xcb\xe3\xbd\xe1\xb9\xfb\xce\xaa:";  // the result label in GBK
  for (std::size_t at = finished.output.find(label); at != std::string::npos;
       at = finished.output.find(label, at + 1)) {
    ++results;
  }
  EXPECT_EQ(results, 10000U);
  EXPECT_NE(finished.output.find(label + "10000.0000"), std::string::npos);
}

// The same options as on POSIX; messages in English, texts in GBK.
TEST_F(WindowsTest, OptionsOffAConsole) {
  const test::Finished quiet = run_exe("1+2#\r\n7/0#\r\n#\r\n", {"-q"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(
      quiet.output,
      "3.0000\r\n\xc4\xe3\xca\xe4\xc8\xeb\xb5\xc4\xb1\xed\xb4\xef\xca\xbd\xb4\xe6"
      "\xd4\xda\xb3\xfd\xca\xfd\xce\xaa"
      "0\xa3\xac\xc7\xeb\xbc\xec\xb2\xe9\xba\xf3\xd6\xd8\xd0\xc2\xca\xe4\xc8\xeb\xa1\xa3\r\n");
  const test::Finished refused = run_exe("1#\r\n", {"--bogus"});
  EXPECT_EQ(refused.status >> 8, 2);
  EXPECT_EQ(refused.output, "");
  const test::Finished version = run_exe("", {"--version"});
  EXPECT_TRUE(version.output.starts_with("orvane ")) << version.output;
}

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++n;
  }
  return n;
}

TEST_F(WindowsTest, OnWinesConsoleTheCommandInterpreterDoesTheWork) {
  if (std::string(TMUX_PROGRAM).empty()) GTEST_SKIP() << "tmux is missing";
  test::TmuxSession console("orvane-windows-test", "env WINEDEBUG=-all WINEPREFIX=" + prefix +
                                                       " LANG=C.UTF-8 LC_ALL=C.UTF-8 " + wine +
                                                       " " + exe);
  const std::string prompt_rule = "-------------------------------------";
  ASSERT_TRUE(console.wait([&](const std::string& s) {
    return s.find(prompt_rule) != std::string::npos;
  })) << console.screen();
  // "color 3f": bright white on cyan.
  const std::string coloured = console.screen(true);
  EXPECT_NE(coloured.find("97"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("46"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("Orvane - DOS"), std::string::npos);

  console.keys({"1+2*3#", "Enter"});
  const std::string result = "计算结果为:7.0000。";
  ASSERT_TRUE(console.wait([&](const std::string& s) {
    return s.find(result) != std::string::npos && s.find("Press any key") != std::string::npos;
  })) << console.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string paused = console.screen();
  EXPECT_EQ(count(paused, "Orvane - DOS"), 1U) << "nothing more until a key: " << paused;

  console.keys({"x"});
  ASSERT_TRUE(console.wait([&](const std::string& s) {
    return s.find(result) == std::string::npos && s.find(prompt_rule) != std::string::npos;
  })) << "the key clears the screen and shows the banner again: "
      << console.screen();
  EXPECT_EQ(count(console.screen(), "Orvane - DOS"), 1U);
}

}  // namespace
}  // namespace orvane
