// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the Windows build, orvane.exe, under wine: off a console with the same
// golden transcripts as on POSIX (GBK bytes, lines ending in CR LF as in a
// text-mode stream), its messages in the user's UI language, its version
// resource; and on wine's console, inside tmux, where the command
// interpreter's "color 3f", "pause" and "cls" do the work, and inside a
// pseudo-terminal with a probe of the tests' own that reads the console's
// screen buffers back.
#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>
#include <termios.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "pty_session.h"
#include "tmux_session.h"

namespace orvane {
namespace {

const std::string exe = ORVANE_WINDOWS_EXE;
const std::string wine = WINE_PROGRAM;
const std::string prefix = WINE_PREFIX;
const std::string probe_exe = WINDOWS_PROBE;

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

test::Finished run_exe(const std::string& input, const std::vector<std::string>& options = {},
                       std::vector<std::string> env = {}) {
  std::vector<std::string> arguments{exe};
  arguments.insert(arguments.end(), options.begin(), options.end());
  env.insert(env.begin(), {"WINEDEBUG=-all", "WINEPREFIX=" + prefix});
  return test::run_program(wine, input, test::inherited_env(env), test::Feed::file, arguments);
}

// Returns `utf8` in GBK, as the Windows build writes a redirected stream.
std::string gbk(const std::string& utf8) {
  iconv_t converter = iconv_open("GBK", "UTF-8");
  std::string input = utf8;
  std::string output(input.size() * 2 + 8, '\0');
  char* in = input.data();
  char* out = output.data();
  std::size_t in_left = input.size();
  std::size_t out_left = output.size();
  iconv(converter, &in, &in_left, &out, &out_left);
  iconv_close(converter);
  output.resize(output.size() - out_left);
  return output;
}

// Wine takes the UI language from the locale of the messages, once glibc has it.
const std::vector<std::string> chinese_ui{"LANG=zh_CN.UTF-8", "LC_ALL=zh_CN.UTF-8",
                                          "LOCPATH=" LOCALE_DIR};
const std::vector<std::string> english_ui{"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};

// A seed gives the Windows build the lines it gives the POSIX one: the
// answer sheet of the same exercises, in GBK and with CR LF as redirected.
TEST_F(WindowsTest, ExercisesAsOnPosix) {
  const std::vector<std::string> sheet{"--exercises", "6", "--seed", "2026",
                                       "--level",     "3", "-q",     "-r"};
  const test::Finished posix = test::run_program(
      ORVANE_POSIX_BINARY, "", test::inherited_env(english_ui), test::Feed::pipe, sheet);
  ASSERT_EQ(posix.status, 0);
  const test::Finished windows = run_exe("", sheet, english_ui);
  EXPECT_EQ(windows.status, 0);
  EXPECT_EQ(windows.output, gbk(with_crlf(posix.output)));
}

// The steps as data are the same bytes as on POSIX, redirected: UTF-8 with
// lines ending in a line feed alone, in either UI language.
TEST_F(WindowsTest, StepsAsDataAsOnPosix) {
  const std::string lines = "3*(7-2)#\r\n1+/2#\n4/0#\n(1 $#\n\\\xff#\n";
  for (const std::string form : {"--trace-format=json", "--trace-format=tsv"}) {
    const test::Finished posix = test::run_program(
        ORVANE_POSIX_BINARY, lines, test::inherited_env(english_ui), test::Feed::pipe, {form});
    ASSERT_EQ(posix.status, 0);
    for (const std::vector<std::string>& ui : {english_ui, chinese_ui}) {
      const test::Finished windows = run_exe(lines, {form}, ui);
      EXPECT_EQ(windows.status, 0);
      EXPECT_EQ(windows.output, posix.output) << form;
    }
  }
}

// A Chinese UI language, and an English one; the Chinese comes through in GBK
// even where the ANSI code page cannot hold it (UI language 0804 with code
// page 1252, as wine gives for a C.UTF-8 locale with Chinese messages).
TEST_F(WindowsTest, MessagesInTheUsersLanguage) {
  for (const std::vector<std::string>& ui :
       {chinese_ui, std::vector<std::string>{"LANG=C.UTF-8", "LC_MESSAGES=zh_CN.UTF-8",
                                             "LOCPATH=" LOCALE_DIR}}) {
    const test::Finished help = run_exe("", {"--help"}, ui);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with(gbk("用法：orvane [选项]...\r\n"))) << help.output;
    EXPECT_NE(help.output.find(gbk("  步骤  运算符栈  操作数栈  剩余输入  表项  动作\r\n")),
              std::string::npos);
    const test::Finished refused = run_exe("", {"--bogus"}, ui);
    EXPECT_EQ(refused.status >> 8, 2);
    EXPECT_EQ(refused.errors, gbk("orvane: 无法识别的选项“--bogus”\r\n"
                                  "请尝试执行“orvane --help”来获取更多信息。\r\n"));
    const test::Finished traced = run_exe("1+/2#\r\n", {"-q", "-t"}, ui);
    EXPECT_TRUE(traced.output.starts_with(
        gbk("语法检查拒绝第 3 列：运算符 + 之后紧跟运算符 /：两个运算符相连。\r\n")))
        << traced.output;
  }
  const test::Finished help = run_exe("", {"--help"}, english_ui);
  EXPECT_TRUE(help.output.starts_with("Usage: orvane [OPTION]...\r\n")) << help.output;
  const test::Finished refused = run_exe("", {"-x"}, english_ui);
  EXPECT_EQ(refused.errors,
            "orvane: invalid option -- 'x'\r\nTry 'orvane --help' for more information.\r\n");
}

// "/?" and "-?" ask for help as of any Windows console program, in the
// user's language.
TEST_F(WindowsTest, QuestionMarkAsksForHelp) {
  for (const char* asking : {"/?", "-?"}) {
    const test::Finished chinese = run_exe("", {asking}, chinese_ui);
    EXPECT_EQ(chinese.status, 0) << asking;
    EXPECT_TRUE(chinese.output.starts_with(gbk("用法：orvane [选项]...\r\n"))) << chinese.output;
    const test::Finished english = run_exe("", {asking}, english_ui);
    EXPECT_EQ(english.status, 0) << asking;
    EXPECT_TRUE(english.output.starts_with("Usage: orvane [OPTION]...\r\n")) << english.output;
  }
  const test::Finished operand = run_exe("", {"--", "/?"}, english_ui);
  EXPECT_EQ(operand.status >> 8, 2);
}

// A failed write gives the system's reason in the user's language: standard
// output is the full device, which wine reports as ERROR_DISK_FULL.
TEST_F(WindowsTest, FailureReasonInTheUsersLanguage) {
  const auto to_full_device = [](const std::vector<std::string>& ui) {
    std::vector<std::string> env{"WINEDEBUG=-all", "WINEPREFIX=" + prefix};
    env.insert(env.end(), ui.begin(), ui.end());
    return test::run_program("/bin/sh", "1+2#\r\n", test::inherited_env(env), test::Feed::file,
                             {"-c", "exec \"$0\" \"$1\" -q >/dev/full", wine, exe});
  };
  const test::Finished chinese = to_full_device(chinese_ui);
  EXPECT_EQ(chinese.status >> 8, 1);
  EXPECT_EQ(chinese.errors, gbk("orvane: 无法写出输出: 磁盘满\r\n"));
  const test::Finished english = to_full_device(english_ui);
  EXPECT_EQ(english.errors, "orvane: cannot write the output: Disk full\r\n");
}

// Returns `path` as wine names it from a Windows program: on its drive Z:.
std::string windows_path(const std::string& path) {
  std::string name = "Z:" + path;
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

// --check opens its file by the wide path: a Chinese folder name, whatever
// the code page of the UI language.
TEST_F(WindowsTest, CheckByAChinesePath) {
  char folder[] = "/tmp/orvane-check-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string chinese_folder = std::string(folder) + "/练习";
  test::run_quietly("/bin/mkdir", {chinese_folder});
  const std::string table = chinese_folder + "/表.tsv";
  std::ofstream(table) << "line\tstep\tread\toperands\n1\t0\t2*3#\t\n1\t1\t2\t\n";
  for (const std::vector<std::string>& ui : {english_ui, chinese_ui}) {
    const test::Finished checked = run_exe("", {"--check", windows_path(table)}, ui);
    EXPECT_EQ(checked.status >> 8, 1) << checked.errors;
    EXPECT_NE(checked.output.find("2*3#"), std::string::npos) << checked.output;
  }
  test::run_quietly("/bin/rm", {"-rf", folder});
}

// The record in a Chinese folder, by its wide path: the exercise and the run,
// each a line of its own with a line feed alone.
TEST_F(WindowsTest, RecordInAChineseFolder) {
  char folder[] = "/tmp/orvane-record-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string chinese_folder = std::string(folder) + "/班级";
  test::run_quietly("/bin/mkdir", {chinese_folder});
  const std::string record = chinese_folder + "/记录.jsonl";
  const test::Finished quiz = run_exe(
      "2*3#\n>\n<\n=\n", {"--plain", "--quiz", "-q", "--record", windows_path(record)}, chinese_ui);
  EXPECT_EQ(quiz.status, 0) << quiz.errors;
  std::ifstream in(record, std::ios::binary);
  const std::string lines{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(lines.find(R"j("kind":"exercise")j"), std::string::npos) << lines;
  EXPECT_NE(lines.find(R"j("status":"done","exercises":1,"asked":3,"answered":3,"right":3,)j"),
            std::string::npos)
      << lines;
  EXPECT_EQ(lines.find('\r'), std::string::npos) << lines;
  test::run_quietly("/bin/rm", {"-rf", folder});
}

// Runs the console probe for `what` on a terminal of its own (wine gives a
// real console only there) and returns its report, name by name.
std::map<std::string, std::string> probe(const std::string& what,
                                         const std::vector<std::string>& ui = english_ui) {
  char folder[] = "/tmp/orvane-probe-XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  const std::string report = std::string(folder) + "/report.txt";
  {
    std::vector<std::string> env{"WINEDEBUG=-all", "WINEPREFIX=" + prefix};
    env.insert(env.end(), ui.begin(), ui.end());
    test::PtySession session(test::inherited_env(env), "",
                             {wine, probe_exe, windows_path(report), windows_path(exe), what});
    session.wait_exit();
  }
  std::map<std::string, std::string> values;
  std::ifstream in(report);
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = line.substr(equals + 1);
  }
  test::run_quietly("/bin/rm", {"-rf", folder});
  return values;
}

TEST_F(WindowsTest, VersionResourceInEnglishAndChinese) {
  if (probe_exe.empty()) GTEST_SKIP() << "the console probe was not built with orvane.exe";
  std::map<std::string, std::string> version = probe("version");
  EXPECT_EQ(version["file_version"], ORVANE_VERSION_TEXT);
  EXPECT_EQ(version["040904B0.ProductName"], "Orvane");
  EXPECT_EQ(version["040904B0.OriginalFilename"], "orvane.exe");
  EXPECT_EQ(version["040904B0.FileVersion"], ORVANE_VERSION_TEXT);
  EXPECT_NE(version["040904B0.LegalCopyright"].find("GPL-3.0-or-later"), std::string::npos);
  EXPECT_EQ(version["080404B0.FileDescription"], "Orvane 交互式控制台计算器");
  EXPECT_NE(version["080404B0.LegalCopyright"].find("版权所有"), std::string::npos);
}

// The icon in five sizes, and a manifest for Windows 7 to 11 that runs as the
// user and leaves the code page alone.
TEST_F(WindowsTest, IconAndManifest) {
  if (probe_exe.empty()) GTEST_SKIP() << "the console probe was not built with orvane.exe";
  std::map<std::string, std::string> resources = probe("version");
  EXPECT_EQ(resources["icon_images"], "5");
  EXPECT_EQ(resources["manifest_supported_os"], "4");
  EXPECT_EQ(resources["manifest_as_invoker"], "yes");
  EXPECT_EQ(resources["manifest_active_code_page"], "no");
}

class WindowsConsoleTest : public WindowsTest, public ::testing::WithParamInterface<std::string> {};

// The calculator draws on a screen buffer of its own, bright white on aqua,
// the frame as U+266B even in code page 936, the console's title its own; at
// its end, by the end of input or by Ctrl+C at the prompt or at the pause,
// the user's buffer is active again, untouched (the probe's marker line on it
// and its one colour), and the user's title back. (Wine's console sends no
// Ctrl+Break, which takes the same way as Ctrl+C.)
TEST_P(WindowsConsoleTest, UsersScreenIsGivenBackUntouched) {
  if (probe_exe.empty()) GTEST_SKIP() << "the console probe was not built with orvane.exe";
  std::map<std::string, std::string> seen = probe(GetParam());
  ASSERT_EQ(seen["painted"], "yes") << "the probe could not paint wine's console";
  ASSERT_EQ(seen["banner"], "yes");
  EXPECT_EQ(seen["running_attribute"], "0x3f");
  EXPECT_EQ(seen["running_first_cell"], "0x266b");
  EXPECT_EQ(seen["running_on_own_buffer"], "yes");
  EXPECT_EQ(seen["title_while_running"], "Orvane");
  EXPECT_EQ(seen["user_marker_while_running"], "yes");
  EXPECT_EQ(seen["user_uniform_while_running"], "yes");
  if (GetParam() != "end_of_input") {
    EXPECT_EQ(seen["event_sent"], "yes");
  }
  EXPECT_EQ(seen["ended"], "yes") << "the calculator went on";
  EXPECT_EQ(seen["marker_back"], "yes");
  EXPECT_EQ(seen["attributes_uniform"], "yes");
  EXPECT_EQ(seen["current_attribute"], seen["known_attribute"]);
  EXPECT_EQ(seen["title_after"], seen["probe_title"]);
}

// The title is the calculator's name in the user's language.
TEST_F(WindowsTest, TitleInTheUsersLanguage) {
  if (probe_exe.empty()) GTEST_SKIP() << "the console probe was not built with orvane.exe";
  std::map<std::string, std::string> seen = probe("end_of_input", chinese_ui);
  ASSERT_EQ(seen["banner"], "yes");
  EXPECT_EQ(seen["title_while_running"], "Orvane 计算器");
  EXPECT_EQ(seen["title_after"], seen["probe_title"]);
}

INSTANTIATE_TEST_SUITE_P(Ends, WindowsConsoleTest,
                         ::testing::Values("end_of_input", "ctrl_c", "ctrl_c_at_pause"));

TEST_F(WindowsTest, OffAConsoleTheTextsAreGbkBytes) {
  const test::Finished finished = run_exe(read_file("outcomes.in"));
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(finished.output, with_crlf(read_file("outcomes.gbk.out")));
  // Redirected in Windows Terminal too: the same bytes, the frame's 0x0E.
  const test::Finished in_terminal =
      run_exe(read_file("outcomes.in"), {}, {"WT_SESSION=0b3a9e5c-5f39-4b7e-9d2a-6c1f4e8a7d10"});
  EXPECT_EQ(in_terminal.output, finished.output);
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

// Piped lines are GBK, as the output: the full-width forms an input method
// types are read as meant, and 埃啊 (B0 A3 B0 A1) holds no ０.
TEST_F(WindowsTest, FullWidthFormsOffAConsole) {
  const test::Finished quiet = run_exe(
      "\xa3\xa8"
      "1+2\xa3\xa9*3#\r\n\xa3\xb1\xa3\xb2+3\xa3\xa3\r\n2\xa1\xc1"
      "3#\r\n"
      "\xb0\xa3\xb0\xa1"
      "1#\r\n",
      {"-q"});
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.output, "9.0000\r\n15.0000\r\n6.0000\r\n1.0000\r\n");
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

// Whether wine's console reads the pane's keys: the terminal out of its line
// mode and its echo, which the console sets about when the prompt shows.
// Keys typed before meet the kernel's line mode and its echo.
bool console_reads(const test::TmuxSession& console) {
  return (console.line_settings().c_lflag & (ICANON | ECHO)) == 0;
}

TEST_F(WindowsTest, OnWinesConsoleTheCommandInterpreterDoesTheWork) {
  if (std::string(TMUX_PROGRAM).empty()) GTEST_SKIP() << "tmux is missing";
  test::TmuxSession console("env WINEDEBUG=-all WINEPREFIX=" + prefix +
                            " LANG=C.UTF-8 LC_ALL=C.UTF-8 " + wine + " " + exe);
  const std::string prompt_rule = "-------------------------------------";
  ASSERT_TRUE(console.wait([&](const std::string& s) {
    return s.find(prompt_rule) != std::string::npos && console_reads(console);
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

  ASSERT_TRUE(console.wait([&](const std::string&) { return console_reads(console); }));
  console.keys({"x"});
  ASSERT_TRUE(console.wait([&](const std::string& s) {
    return s.find(result) == std::string::npos && s.find(prompt_rule) != std::string::npos;
  })) << "the key clears the screen and shows the banner again: "
      << console.screen();
  EXPECT_EQ(count(console.screen(), "Orvane - DOS"), 1U);
}

// Where the host is Windows Terminal (WT_SESSION set) and the console takes
// virtual-terminal sequences, the screen is taken as on POSIX: the alternate
// screen in 24-bit aqua, the title the calculator's, a key clearing it; at the
// end (Ctrl+C here: wine's console on a terminal reads no Ctrl+Z) the user's
// screen, its colours and the title the command interpreter gave come back.
// Wine's console on a pseudo-terminal accepts the mode and passes the
// sequences on, so tmux shows what they did.
TEST_F(WindowsTest, InWindowsTerminalSequencesTakeTheScreen) {
  if (std::string(TMUX_PROGRAM).empty()) GTEST_SKIP() << "tmux is missing";
  test::TmuxSession console("echo user-marker-line; env WINEDEBUG=-all WINEPREFIX=" + prefix +
                            " WT_SESSION=0b3a9e5c-5f39-4b7e-9d2a-6c1f4e8a7d10 LANG=C.UTF-8 "
                            "LC_ALL=C.UTF-8 " +
                            wine + " cmd /c 'title user-title& " + windows_path(exe) +
                            "'; sleep 60");
  const std::string prompt_rule = "-------------------------------------";
  ASSERT_TRUE(console.wait([&](const std::string& s) {
    return s.find(prompt_rule) != std::string::npos && console_reads(console);
  })) << console.screen();
  EXPECT_EQ(console.pane("#{alternate_on}"), "1");
  EXPECT_EQ(console.pane("#{pane_title}"), "Orvane");
  EXPECT_NE(console.screen(true).find("48;2;0;128;128m"), std::string::npos)
      << console.screen(true);
  EXPECT_EQ(console.screen().find("user-marker-line"), std::string::npos);

  console.keys({"1+2*3#", "Enter"});
  ASSERT_TRUE(console.wait_for("Press any key")) << console.screen();
  EXPECT_NE(console.screen().find("计算结果为:7.0000。"), std::string::npos) << console.screen();
  ASSERT_TRUE(console.wait([&](const std::string&) { return console_reads(console); }));
  console.keys({"x"});
  ASSERT_TRUE(console.wait([&](const std::string& s) {
    return s.find("7.0000") == std::string::npos && s.find(prompt_rule) != std::string::npos;
  })) << "the key clears the screen: "
      << console.screen();

  // The prompt shows before the read begins, and wine's console takes Ctrl+C
  // only once its read waits, which nothing on the screen shows: the key is
  // pressed again while the console still has the terminal (out of its line
  // mode), as a user would press it again.
  for (int tries = 0; tries < 40; ++tries) {
    console.keys({"C-c"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if ((console.line_settings().c_lflag & ICANON) != 0) break;  // the console has let go
  }
  // Wine has ended once the shell after it sleeps, the user's screen and
  // title back (its console's last output may come after the shell's own, so
  // nothing the shell writes is the sign).
  ASSERT_TRUE(console.wait([&](const std::string&) {
    return console.pane("#{pane_current_command} #{alternate_on} #{pane_title}") ==
           "sleep 0 user-title";
  })) << console.pane("#{pane_current_command} #{alternate_on} #{pane_title}")
      << console.screen();
  EXPECT_EQ(console.pane("#{alternate_on}"), "0");
  EXPECT_EQ(console.pane("#{pane_title}"), "user-title");
  const std::string after = console.screen(true);
  EXPECT_NE(after.find("user-marker-line"), std::string::npos) << after;
  EXPECT_EQ(after.find("Orvane - DOS"), std::string::npos) << after;
  EXPECT_EQ(after.find("48;2;0;128;128m"), std::string::npos) << after;
}

// The end of input in Windows Terminal, typed into the console by the probe:
// status 0 and the user's title back. Wine's screen buffer keeps the
// sequences as characters (it passes them on to the terminal only), so the
// first cell the calculator wrote is ESC: the screen was taken by sequences.
TEST_F(WindowsTest, InWindowsTerminalTheEndOfInputGivesTheTitleBack) {
  if (probe_exe.empty()) GTEST_SKIP() << "the console probe was not built with orvane.exe";
  std::map<std::string, std::string> seen = probe("end_of_input_in_windows_terminal");
  ASSERT_EQ(seen["banner"], "yes");
  EXPECT_EQ(seen["running_first_cell"], "0x1b");
  EXPECT_EQ(seen["title_while_running"], "Orvane");
  EXPECT_EQ(seen["ended"], "yes");
  EXPECT_EQ(seen["exit_code"], "0x0");
  EXPECT_EQ(seen["title_after"], seen["probe_title"]);
}

struct ConsoleKeysCase {
  std::string name;
  std::vector<std::string> keys;  // in tmux send-keys notation
  std::string step;               // what the view shows after them
};

void PrintTo(const ConsoleKeysCase& c, std::ostream* os) { *os << c.name; }

class WindowsStepperTest : public ::testing::TestWithParam<ConsoleKeysCase> {
 protected:
  void SetUp() override {
    if (std::string(ORVANE_WINDOWS_EXE).empty() || std::string(WINE_PROGRAM).empty()) {
      GTEST_SKIP() << "no orvane.exe or no wine";
    }
    if (std::string(TMUX_PROGRAM).empty()) GTEST_SKIP() << "tmux is missing";
  }
};

// The stepper on wine's console: the keys read from the console's own input,
// the cell marked in the buffer's colours the other way round.
TEST_P(WindowsStepperTest, KeysOnTheConsole) {
  test::TmuxSession console(std::string("env WINEDEBUG=-all WINEPREFIX=") + WINE_PREFIX +
                            " LANG=C.UTF-8 LC_ALL=C.UTF-8 " + WINE_PROGRAM + " " +
                            ORVANE_WINDOWS_EXE + " -s");
  ASSERT_TRUE(console.wait([&](const std::string& s) {
    return s.find("-------------------------------------") != std::string::npos &&
           console_reads(console);
  })) << console.screen();
  console.keys({"3*(7-2)#", "Enter"});
  ASSERT_TRUE(console.wait_for("Step 1 of 10")) << console.screen();
  console.keys(GetParam().keys);
  ASSERT_TRUE(console.wait_for(GetParam().step)) << console.screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // not a view on the way
  EXPECT_NE(console.screen().find(GetParam().step), std::string::npos) << console.screen();
  if (GetParam().step.starts_with("Step")) {
    EXPECT_NE(console.screen(true).find("107m"), std::string::npos) << "something marked";
  }
}

// A list of exercises redirected to standard input by the command
// interpreter: the lines are the list's, the keys the console's.
TEST_F(WindowsStepperTest, AListFromAFileKeysFromTheConsole) {
  char folder[] = "/tmp/orvane-list-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string list = std::string(folder) + "/list.txt";
  std::ofstream(list) << "1+2#\r\n# a comment\r\n\r\n2*3#\r\n";
  test::TmuxSession console(std::string("env WINEDEBUG=-all WINEPREFIX=") + WINE_PREFIX +
                            " LANG=C.UTF-8 LC_ALL=C.UTF-8 " + WINE_PROGRAM + " cmd /c '" +
                            windows_path(ORVANE_WINDOWS_EXE) + " -s < " + windows_path(list) + "'");
  ASSERT_TRUE(console.wait_for("exercise 1 of 2")) << console.screen();
  console.keys({"q"});
  ASSERT_TRUE(console.wait_for("计算结果为:3.0000。")) << console.screen();
  console.keys({"q"});
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the pause takes keys now
  ASSERT_TRUE(console.wait([&](const std::string&) { return console_reads(console); }));
  console.keys({"x"});
  ASSERT_TRUE(console.wait_for("exercise 2 of 2")) << console.screen();
  EXPECT_NE(console.screen().find("Line: 2*3#"), std::string::npos) << console.screen();
  test::run_quietly("/bin/rm", {"-rf", folder});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowsStepperTest,
    ::testing::Values(ConsoleKeysCase{"Right", {"Right"}, "Step 2 of 10"},
                      // wine's console in tmux passes neither Home nor End on.
                      ConsoleKeysCase{"Back", {"Right", "Right", "Right", "Left"}, "Step 3 of 10"},
                      ConsoleKeysCase{"Number", {"7", "Enter"}, "Step 7 of 10"},
                      ConsoleKeysCase{"DownAndPageDown", {"Down", "NPage"}, "Step 3 of 10"},
                      ConsoleKeysCase{"Quit", {"Right", "q"}, "计算结果为:15.0000。"},
                      // Past the last step the end view stays, whatever goes forward.
                      ConsoleKeysCase{
                          "PastTheEnd",
                          {"7", "Enter", "Right", "Right", "Right", "Right", "Right", "Right"},
                          "The end: 10 steps"}),
    [](const ::testing::TestParamInfo<ConsoleKeysCase>& param_info) {
      return param_info.param.name;
    });

}  // namespace
}  // namespace orvane
