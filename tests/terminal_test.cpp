// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the calculator on a pseudo-terminal and checks what a person at the
// terminal gets: the screen, the pause, keys, and the terminal given back.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child_process.h"
#include "pty_session.h"
#include "scratch_folder.h"
#include "tmux_session.h"

namespace orvane {
namespace {

// The screen's sequences as xterm's terminfo entry names them (the window's
// title is kept and given back with the screen), and the built-in forms for a
// terminal without an entry.
constexpr std::string_view take_screen = "\x1b[?1049h\x1b[22;0;0t";
constexpr std::string_view colours = "\x1b[97;46m";
constexpr std::string_view clear = "\x1b[H\x1b[2J";
constexpr std::string_view give_back = "\x1b(B\x1b[m\x1b[?1049l\x1b[23;0;0t";
constexpr std::string_view built_in_take_screen = "\x1b[?1049h";
constexpr std::string_view prompt_end = "-------------------------------------\r\n";
constexpr std::string_view pause_line = "请按任意键继续. . .";

using test::PtySession;
using test::ScratchFolder;

const std::vector<std::string> xterm_env{"TERM=xterm", "LC_ALL=C.UTF-8"};

void expect_terminal_given_back(const PtySession& session) {
  const termios mode = session.settings();
  EXPECT_NE(mode.c_lflag & ECHO, 0U);
  EXPECT_NE(mode.c_lflag & ICANON, 0U);
  EXPECT_TRUE(session.output().ends_with(give_back)) << session.unconsumed();
}

TEST(TerminalTest, ResultPauseKeyAndEndOfInput) {
  PtySession session(xterm_env);
  ASSERT_TRUE(session.wait_for(take_screen));
  ASSERT_TRUE(session.wait_for(colours));
  ASSERT_TRUE(session.wait_for("\u266b \u266b Orvane - DOS版本  \u266b \u266b"));
  ASSERT_TRUE(session.wait_for(prompt_end));
  EXPECT_EQ(session.output().find('\x0e'), std::string::npos);

  session.send("1+2*3#\r");
  ASSERT_TRUE(session.wait_for("\r\n计算结果为:7.0000。\r\n"));
  ASSERT_TRUE(session.wait_for(pause_line));
  EXPECT_EQ(session.quiet_for(300), "") << "nothing more until a key is pressed";

  session.send("\x1b[15~");  // F5: one key, five bytes
  ASSERT_TRUE(session.wait_for(clear));
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("2*3#\r");
  ASSERT_TRUE(session.wait_for("2*3#\r\n\r\n计算结果为:6.0000。"));

  session.send("x");
  ASSERT_TRUE(session.wait_for(clear));
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("\x04");  // Ctrl+D at the prompt
  const int status = session.wait_exit();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expect_terminal_given_back(session);
}

TEST(TerminalTest, ClearCommandClearsWithoutAPause) {
  PtySession session(xterm_env);
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("#1+2#\r");
  ASSERT_TRUE(session.wait_for(clear));
  ASSERT_TRUE(session.wait_for(prompt_end));
  EXPECT_EQ(session.output().find(pause_line), std::string::npos);
}

struct SignalCase {
  std::string name;
  std::string before;  // keys typed first; a line puts the program in its pause
  std::string keys;    // empty: the signal is sent with kill(2)
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class TerminalSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminalSignalTest, RestoresTheTerminalAndEndsByTheSignal) {
  const SignalCase& c = GetParam();
  PtySession session(xterm_env);
  ASSERT_TRUE(session.wait_for(prompt_end));
  if (!c.before.empty()) {
    session.send(c.before);
    ASSERT_TRUE(session.wait_for(pause_line));
  }
  if (c.keys.empty()) {
    session.signal(c.signal);
  } else {
    session.send(c.keys);
  }
  const int status = session.wait_exit();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), c.signal);
  expect_terminal_given_back(session);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TerminalSignalTest,
    ::testing::Values(SignalCase{"CtrlCAtThePrompt", "", "\x03", SIGINT},
                      SignalCase{"CtrlCDuringThePause", "1#\r", "\x03", SIGINT},
                      SignalCase{"CtrlBackslashAtThePrompt", "", "\x1c", SIGQUIT},
                      SignalCase{"CtrlBackslashDuringThePause", "1#\r", "\x1c", SIGQUIT},
                      SignalCase{"TerminateDuringThePause", "1#\r", "", SIGTERM},
                      SignalCase{"HangUpAtThePrompt", "", "", SIGHUP}),
    [](const ::testing::TestParamInfo<SignalCase>& param_info) { return param_info.param.name; });

TEST(TerminalTest, DumbTerminalGetsNoControlSequence) {
  PtySession session({"TERM=dumb", "LC_ALL=C.UTF-8"});
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("1+1#\r");
  ASSERT_TRUE(session.wait_for(pause_line));
  EXPECT_EQ(session.quiet_for(200), "");
  session.send("k");
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("\x04");
  session.wait_exit();
  EXPECT_EQ(session.output().find('\x1b'), std::string::npos);
}

struct ColourCase {
  std::string name;
  std::vector<std::string> env;
  std::string colours;  // the sequence right after the screen is taken; empty: none
  std::string_view screen = take_screen;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class TerminalColourTest : public ::testing::TestWithParam<ColourCase> {};

// The console's aqua where the terminal can show it, ANSI cyan elsewhere.
TEST_P(TerminalColourTest, ScreenIsTakenInTheNearestColours) {
  std::vector<std::string> env{"LC_ALL=C.UTF-8"};
  env.insert(env.end(), GetParam().env.begin(), GetParam().env.end());
  PtySession session(env);
  ASSERT_TRUE(session.wait_for(prompt_end));
  EXPECT_TRUE(session.output().starts_with(std::string(GetParam().screen) + GetParam().colours +
                                           std::string(clear)))
      << session.output().substr(0, 40);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, TerminalColourTest,
    ::testing::Values(
        ColourCase{"Xterm", {"TERM=xterm"}, std::string(colours)},
        ColourCase{"Xterm256Colours", {"TERM=xterm-256color"}, "\x1b[97;48;5;30m"},
        ColourCase{"TrueColour",
                   {"TERM=xterm-256color", "COLORTERM=truecolor"},
                   "\x1b[97;48;2;0;128;128m"},
        ColourCase{
            "TwentyFourBitOnXterm", {"TERM=xterm", "COLORTERM=24bit"}, "\x1b[97;48;2;0;128;128m"},
        ColourCase{"UnknownTerminal",
                   {"TERM=no-such-terminal"},
                   std::string(colours),
                   built_in_take_screen},
        ColourCase{"NoColor", {"TERM=xterm-256color", "COLORTERM=truecolor", "NO_COLOR=1"}, ""}),
    [](const ::testing::TestParamInfo<ColourCase>& param_info) { return param_info.param.name; });

TEST(TerminalTest, NoColorKeepsTheUsersColours) {
  PtySession session({"TERM=xterm", "LC_ALL=C.UTF-8", "NO_COLOR=1"});
  ASSERT_TRUE(session.wait_for(take_screen));
  ASSERT_TRUE(session.wait_for(prompt_end));
  EXPECT_EQ(session.output().find(colours), std::string::npos);
}

// Input from a file is not a conversation: no control sequence and no pause,
// but the terminal on the output still never gets the raw frame byte.
TEST(TerminalTest, InputFromAFileOntoATerminal) {
  PtySession session(xterm_env, std::string(SESSIONS_DIR) + "/outcomes.in");
  const int status = session.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(session.output().find("\u266b \u266b Orvane"), std::string::npos);
  EXPECT_NE(session.output().find("计算结果为:7.5000。"), std::string::npos);
  EXPECT_EQ(session.output().find('\x0e'), std::string::npos);
  EXPECT_EQ(session.output().find('\x1b'), std::string::npos);
  EXPECT_EQ(session.output().find(pause_line), std::string::npos);
}

TEST(TerminalTest, GbkTerminalDrawsTheFrameAsBlanks) {
  PtySession session({"TERM=xterm", "LC_ALL=zh_CN.GBK", "LOCPATH=" LOCALE_DIR});
  ASSERT_TRUE(session.wait_for("    Orvane - DOS\xb0\xe6\xb1\xbe     \r\n"));
  EXPECT_EQ(session.output().find('\x0e'), std::string::npos);
}

// Under TERM=dumb, where no view can be drawn, the quiz takes the plain
// form: its questions in lines, answered in typed lines, and not a control
// sequence anywhere.
TEST(TerminalTest, QuizOnADumbTerminalIsPlain) {
  PtySession session({"TERM=dumb", "LC_ALL=C.UTF-8"}, "", {ORVANE_BINARY, "--quiz"});
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("1+2#\r");
  for (const char* answer : {">\r", "<\r", "=\r"}) {
    ASSERT_TRUE(session.wait_for("or error:")) << session.unconsumed();
    session.send(answer);
  }
  ASSERT_TRUE(session.wait_for("steps right: 3 of 3")) << session.unconsumed();
  ASSERT_TRUE(session.wait_for(pause_line)) << session.unconsumed();
  session.send("x");
  ASSERT_TRUE(session.wait_for(prompt_end)) << session.unconsumed();
  session.send("\x04");
  const int status = session.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
}

// A line typed with full-width forms: the stepper's and the quiz's views say
// in their heading that they were read as ASCII, the plain form before its
// first step.
TEST(TerminalTest, FullWidthLineSaysSoInTheViews) {
  for (const char* form : {"-s", "--quiz", "--plain"}) {
    std::vector<std::string> command{ORVANE_BINARY, form};
    if (std::string_view(form) == "--plain") command.emplace_back("-s");
    PtySession session(xterm_env, "", command);
    ASSERT_TRUE(session.wait_for(prompt_end)) << form;
    session.send(
        "\xef\xbc\x88"
        "1+2\xef\xbc\x89*3#\r");  // （1+2）*3#
    const std::string said = std::string_view(form) == "--plain"
                                 ? "Full-width characters were read as the ASCII ones they stand "
                                   "for.\r\nStep 1 of 10."
                                 : "; full-width characters read as ASCII\r\nLine: ";
    EXPECT_TRUE(session.wait_for(said)) << form << ": " << session.unconsumed();
    session.signal(SIGTERM);
    (void)session.wait_exit();
  }
}

// ACCESSIBLE on a terminal that takes sequences: the stepper's plain form,
// and the terminal used as a dumb one, whatever is asked: no screen taken, no
// colour, no clearing, not a control sequence anywhere; the pause's line ends
// before the next banner.
TEST(TerminalTest, AccessibleTakesNoScreenAndEndsThePausesLine) {
  for (const std::string form : {"", "-s", "--quiz"}) {
    std::vector<std::string> command{ORVANE_BINARY};
    if (!form.empty()) command.push_back(form);
    PtySession session({"TERM=xterm", "LC_ALL=C.UTF-8", "ACCESSIBLE=1"}, "", command);
    ASSERT_TRUE(session.wait_for(prompt_end)) << form;
    session.send("1+2#\r");
    if (form == "--quiz") {
      for (const char* answer : {">\r", "<\r", "=\r"}) {
        ASSERT_TRUE(session.wait_for("or error:")) << session.unconsumed();
        session.send(answer);
      }
    }
    if (!form.empty()) {
      ASSERT_TRUE(session.wait_for("Step 5 of 5.")) << form << ": " << session.unconsumed();
    }
    ASSERT_TRUE(session.wait_for("计算结果为:3.0000。")) << form << ": " << session.unconsumed();
    ASSERT_TRUE(session.wait_for(pause_line)) << form << ": " << session.unconsumed();
    session.send("x");
    ASSERT_TRUE(session.wait_for(prompt_end)) << form << ": " << session.unconsumed();
    session.send("\x04");
    const int status = session.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(session.output().find(std::string(pause_line) + "\r\n\u266b \u266b Orvane"),
              std::string::npos)
        << form << ": " << session.output();
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << form << ": " << session.output();
  }
}

// Readline and terminfo live in the interactive library, loaded by a
// terminal: a run off a terminal never maps it, nor readline or libtinfo.
TEST(InteractiveLibraryTest, LoadedOnATerminalOnly) {
  const test::Finished piped = test::run_program(
      ORVANE_BINARY, "1+2#\n", test::inherited_env({"LD_DEBUG=files", "TERM=xterm"}),
      test::Feed::pipe, {"-q"});
  EXPECT_EQ(piped.output, "3.0000\n");
  ASSERT_NE(piped.errors.find("file=libc.so"), std::string::npos) << "LD_DEBUG says nothing";
  for (const char* library : {"interactive.so", "libreadline", "libtinfo"}) {
    EXPECT_EQ(piped.errors.find(library), std::string::npos) << library;
  }
  PtySession session({"TERM=xterm", "LC_ALL=C.UTF-8", "LD_DEBUG=files"});
  ASSERT_TRUE(session.wait_for("/lib/orvane/modules/interactive.so")) << session.unconsumed();
  ASSERT_TRUE(session.wait_for("libreadline")) << session.unconsumed();
}

// The executable copied into a folder of its own, a broken interactive
// library beside it: the terminal says once what the loader said and is used
// as one that takes no control sequences, its lines read without editing.
struct BrokenLibraryCase {
  std::string name;
  std::string loader_says;
  // Puts the broken library at `path`.
  void (*make)(const std::string& path);
};

void PrintTo(const BrokenLibraryCase& c, std::ostream* out) { *out << c.name; }

class BrokenLibraryTest : public ::testing::TestWithParam<BrokenLibraryCase> {};

TEST_P(BrokenLibraryTest, SaysSoAndReadsPlainLines) {
  const ScratchFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const std::string bin = folder.path() + "/bin";
  const std::string library =
      bin + "/../lib/orvane/modules/interactive.so";  // as the loader names it
  ASSERT_EQ(test::run_quietly("/bin/mkdir", {"-p", bin, folder.path() + "/lib/orvane/modules"}), 0);
  ASSERT_EQ(test::run_quietly("/bin/cp", {ORVANE_BINARY, bin + "/orvane"}), 0);
  GetParam().make(library);
  PtySession session(xterm_env, "", {bin + "/orvane"});
  ASSERT_TRUE(
      session.wait_for("orvane: line editing is off: " + library + ": " + GetParam().loader_says))
      << session.unconsumed();
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("1+1#\r");
  ASSERT_TRUE(session.wait_for("计算结果为:2.0000。")) << session.unconsumed();
  ASSERT_TRUE(session.wait_for(pause_line));
  session.send("k");
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("\x04");
  const int status = session.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << session.output();
}

INSTANTIATE_TEST_SUITE_P(
    InteractiveLibraryTest, BrokenLibraryTest,
    ::testing::Values(BrokenLibraryCase{"NotALibrary", "file too short",
                                        [](const std::string& path) { std::ofstream{path}; }},
                      // The C library, already loaded, has no table of the interactive
                      // library's entry points.
                      BrokenLibraryCase{
                          "AnotherLibrary", "undefined symbol: orvane_interactive_library_1",
                          [](const std::string& path) {
                            Dl_info found{};
                            ASSERT_NE(dladdr(reinterpret_cast<void*>(&::write), &found), 0);
                            ASSERT_EQ(symlink(found.dli_fname, path.c_str()), 0);
                          }}),
    [](const ::testing::TestParamInfo<BrokenLibraryCase>& param_info) {
      return param_info.param.name;
    });

// A list of exercises on standard input, with the terminal on standard
// output: the lines are the list's (its comments and blank lines passed
// over), each quizzed in turn with its place in the list on the view, the
// keys read from the terminal; after the last comes the total.
TEST(ExerciseListTest, ListFromAFileKeysFromTheTerminal) {
  const ScratchFolder folder;
  const std::string list = folder.path() + "/list";
  std::ofstream(list) << "# five exercises\n1+2#\n\n2*3#\n  \t\n(1#\n4/0#\n# nearly done\n9-8#";
  PtySession session(xterm_env, list, {ORVANE_BINARY, "--quiz"});
  for (const std::string_view line : {"1+2#", "2*3#", "(1#", "4/0#", "9-8#"}) {
    ASSERT_TRUE(session.wait_for(line)) << session.unconsumed();
    ASSERT_TRUE(session.wait_for("of 5")) << session.unconsumed();
    ASSERT_TRUE(session.wait_for("the end")) << "the keys' line, drawn last";
    session.send("q");  // to the end, the steps unanswered
    ASSERT_TRUE(session.wait_for("The end:")) << session.unconsumed();
    session.send("q");
    ASSERT_TRUE(session.wait_for(pause_line)) << session.unconsumed();
    session.send("x");
  }
  const int status = session.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (int exercise = 1; exercise <= 5; ++exercise) {
    const std::string place = "exercise " + std::to_string(exercise) + " of 5";
    EXPECT_NE(session.output().find(place), std::string::npos) << place;
  }
  EXPECT_NE(session.output().find(" in 5 exercises"), std::string::npos) << session.output();
  expect_terminal_given_back(session);
}

// A list that is not one is refused before the terminal is taken.
TEST(ExerciseListTest, ListsThatAreRefused) {
  struct Case {
    std::string list;
    std::string_view message;
  };
  std::string too_many;
  for (int line = 0; line < 1001; ++line) too_many += "1#\n";
  for (const Case& c : {Case{"# only a comment\n\n", "the list of exercises is empty"},
                        Case{too_many, "the list of exercises holds more than 1000 lines"},
                        Case{std::string((1 << 20) + 1, '1'),
                             "the list of exercises is longer than 1048576 bytes"}}) {
    const ScratchFolder folder;
    const std::string list = folder.path() + "/list";
    std::ofstream(list) << c.list;
    PtySession session(xterm_env, list, {ORVANE_BINARY, "-s"});
    const int status = session.wait_exit();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << c.message << ": " << status;
    EXPECT_NE(session.output().find(c.message), std::string::npos) << session.output();
    EXPECT_EQ(session.output().find(take_screen), std::string::npos) << c.message;
  }
}

// A signal in the middle of a quizzed exercise leaves it in the record as
// interrupted, and the run's totals after it, each line whole; the terminal
// is given back as ever.
TEST(ExerciseListTest, SignalsLeaveTheRecordWhole) {
  for (const bool by_key : {false, true}) {
    const ScratchFolder folder;
    const std::string record = folder.path() + "/record.jsonl";
    PtySession session(xterm_env, "", {ORVANE_BINARY, "--quiz", "--record", record});
    ASSERT_TRUE(session.wait_for(prompt_end));
    session.send("1+2#\r");
    ASSERT_TRUE(session.wait_for("the end")) << session.unconsumed();
    by_key ? session.send("\x03") : session.signal(SIGTERM);
    const int status = session.wait_exit();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == (by_key ? SIGINT : SIGTERM)) << status;
    expect_terminal_given_back(session);
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_NE(lines[0].find(R"j("kind":"exercise")j"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"j("line":"1+2#","line_hex":"312b3223","status":"interrupted")j"),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(R"j("kind":"run")j"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(R"j("status":"interrupted","exercises":1,)j"), std::string::npos)
        << lines[1];
  }
}

// Has the shell in `shell` write `stty -a` into `folder`, and returns it. The
// keys are typed once the shell is the terminal's foreground again: a
// calculator still ending drops what is typed ahead of it.
std::string shell_terminal_settings(const test::TmuxSession& shell, const std::string& folder) {
  const std::string settings = folder + "/stty";
  EXPECT_TRUE(shell.wait([&shell](const std::string&) {
    return shell.pane("#{pane_current_command}") == "bash";
  })) << shell.pane("#{pane_current_command}")
      << shell.screen();
  shell.keys({"stty -a >" + settings + "; echo done-$((6*7))", "Enter"});
  EXPECT_TRUE(shell.wait_for("done-42")) << shell.screen();
  std::ifstream in(settings);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void expect_line_settings(const std::string& modes) {
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
  EXPECT_EQ(modes.find("-icanon"), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
  EXPECT_NE(modes.find(" icrnl"), std::string::npos) << modes;
  EXPECT_EQ(modes.find("-icrnl"), std::string::npos) << modes;
}

const std::string interactive_bash =
    "env -i PATH=/usr/bin:/bin TERM=xterm LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i";

// Job control needs a real shell, so tmux runs one: Ctrl+Z during the pause
// gives the shell a sane terminal, and fg takes the calculator screen back.
TEST(TerminalTest, CtrlZSuspendsAndFgResumes) {
  if (std::string(TMUX_PROGRAM).empty()) GTEST_SKIP() << "tmux is missing";
  const ScratchFolder folder;
  const test::TmuxSession shell(interactive_bash);
  ASSERT_TRUE(shell.wait_for("$"));
  shell.keys({ORVANE_BINARY, "Enter"});
  ASSERT_TRUE(shell.wait_for(std::string(prompt_end.substr(0, 37))));
  shell.keys({"1+1#", "Enter"});
  ASSERT_TRUE(shell.wait_for(std::string(pause_line))) << shell.screen();

  shell.keys({"C-z"});
  ASSERT_TRUE(shell.wait_for("Stopped")) << shell.screen();
  expect_line_settings(shell_terminal_settings(shell, folder.path()));

  shell.keys({"fg", "Enter"});
  ASSERT_TRUE(shell.wait([](const std::string& s) {
    return s.find("计算结果为:2.0000。") != std::string::npos &&
           s.find(pause_line) != std::string::npos && s.find("Stopped") == std::string::npos;
  })) << "the calculator screen is back: "
      << shell.screen();
  shell.keys({"x"});
  ASSERT_TRUE(shell.wait([](const std::string& s) {
    return s.find("计算结果为") == std::string::npos &&
           s.find(prompt_end.substr(0, 37)) != std::string::npos;
  })) << shell.screen();
  shell.keys({"C-d"});
  EXPECT_TRUE(shell.wait_for("$ fg")) << "the shell's screen is back: " << shell.screen();
}

// The redraw after a stop puts back everything the screen showed, the typed
// line too, whether the line editor or the terminal itself echoed it.
TEST(TerminalTest, CtrlZAtThePauseKeepsTheTypedLine) {
  if (std::string(TMUX_PROGRAM).empty()) GTEST_SKIP() << "tmux is missing";
  for (const std::string term : {"xterm", "dumb"}) {
    const test::TmuxSession shell("env -i PATH=/usr/bin:/bin TERM=" + term +
                                  " LC_ALL=C.UTF-8 PS1='$ ' bash --norc --noprofile -i");
    ASSERT_TRUE(shell.wait_for("$"));
    shell.keys({ORVANE_BINARY, "Enter"});
    ASSERT_TRUE(shell.wait_for(std::string(prompt_end.substr(0, 37)))) << term;
    shell.keys({"12*12#", "Enter"});
    ASSERT_TRUE(shell.wait_for(std::string(pause_line))) << term << shell.screen();
    shell.keys({"C-z"});
    ASSERT_TRUE(shell.wait_for("Stopped")) << term << shell.screen();
    shell.keys({"fg", "Enter"});
    // On a dumb terminal nothing is cleared: the redraw follows the shell's "fg".
    ASSERT_TRUE(shell.wait([](const std::string& s) {
      const std::size_t after_fg = s.find("$ fg");
      return s.find(std::string(prompt_end.substr(0, 37)) + "\n12*12#\n\n计算结果为:144.0000。",
                    after_fg == std::string::npos ? 0 : after_fg) != std::string::npos &&
             s.find("Stopped", after_fg == std::string::npos ? 0 : after_fg) == std::string::npos;
    })) << term
        << ": the typed line is back above the answer: " << shell.screen();
  }
}

// Started in the background it takes nothing and waits, stopped; fg gives it
// the terminal with the user's own line settings, which Ctrl+C leaves in place.
TEST(TerminalTest, StartedInTheBackgroundWaitsForTheForeground) {
  if (std::string(TMUX_PROGRAM).empty()) GTEST_SKIP() << "tmux is missing";
  const ScratchFolder folder;
  const test::TmuxSession shell(interactive_bash);
  ASSERT_TRUE(shell.wait_for("$"));
  // "set -b": the shell says at once that the job stopped, whenever it does.
  shell.keys({"set -b; " + std::string(ORVANE_BINARY) + " &", "Enter"});
  ASSERT_TRUE(shell.wait_for("Stopped")) << shell.screen();
  const std::string background = shell.screen(true);
  EXPECT_EQ(background.find("Orvane"), std::string::npos) << background;
  EXPECT_EQ(background.find("46m"), std::string::npos) << background;

  shell.keys({"fg", "Enter"});
  ASSERT_TRUE(shell.wait_for(std::string(prompt_end.substr(0, 37)))) << shell.screen();
  shell.keys({"1+2#", "Enter"});
  ASSERT_TRUE(shell.wait_for("计算结果为:3.0000。")) << shell.screen();
  shell.keys({"C-c"});  // the shell, back, then runs stty for the check
  expect_line_settings(shell_terminal_settings(shell, folder.path()));
}

// As a window's own command its process group is orphaned, and the kernel
// discards the stop of Ctrl+Z: the calculator keeps its screen, colours and key
// mode, and goes on as if the key had not been pressed.
TEST(TerminalTest, CtrlZThatCannotStopKeepsTheScreen) {
  if (std::string(TMUX_PROGRAM).empty()) GTEST_SKIP() << "tmux is missing";
  const test::TmuxSession window("exec env -i TERM=xterm LC_ALL=C.UTF-8 " ORVANE_BINARY);
  ASSERT_TRUE(window.wait_for(std::string(prompt_end.substr(0, 37))));
  window.keys({"1+1#", "Enter"});
  ASSERT_TRUE(window.wait_for(std::string(pause_line))) << window.screen();
  window.keys({"C-z"});
  window.keys({"x"});  // one key ends the pause: its key mode is back
  ASSERT_TRUE(window.wait([](const std::string& s) {
    return s.find("计算结果为") == std::string::npos &&
           s.find(prompt_end.substr(0, 37)) != std::string::npos;
  })) << window.screen();
  window.keys({"C-z"});
  window.keys({"2*3#", "Enter"});
  ASSERT_TRUE(window.wait(
      [](const std::string& s) {
        return s.find("计算结果为:6.0000。") != std::string::npos &&
               s.find("46m") != std::string::npos;
      },
      true))
      << window.screen(true);
}

// Input from a pipe onto a terminal: each answer shows before the next line is
// waited for (the pipe's writer waits for a line from the terminal).
TEST(TerminalTest, AnswersFromAPipeShowBeforeTheNextLine) {
  PtySession session(xterm_env, "",
                     {"/bin/sh", "-c", "(echo 1+2#; read x; echo 2#) | \"$0\"", ORVANE_BINARY});
  ASSERT_TRUE(session.wait_for("计算结果为:3.0000。"));
  session.send("\r");
  ASSERT_TRUE(session.wait_for("计算结果为:2.0000。"));
  const int status = session.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A key whose bytes arrive slowly, as over a slow link, is still read whole:
// nothing of it reaches the next line. An ESC alone is a key too.
TEST(TerminalTest, SlowKeysAtThePauseAreReadWhole) {
  PtySession session(xterm_env);
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("1#\r");
  ASSERT_TRUE(session.wait_for(pause_line));
  for (const std::string_view part : {"\x1b", "[1", "5~"}) {
    session.send(part);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  ASSERT_TRUE(session.wait_for(clear));
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("2*3#\r");
  ASSERT_TRUE(session.wait_for("计算结果为:6.0000。")) << session.unconsumed();
  ASSERT_TRUE(session.wait_for(pause_line));
  session.send("\x1b");
  ASSERT_TRUE(session.wait_for(clear));
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("4#\r");
  ASSERT_TRUE(session.wait_for("计算结果为:4.0000。")) << session.unconsumed();
}

// The quiet form on a terminal: lines among the user's own, the line still
// edited, no screen taken, no pause.
TEST(TerminalTest, QuietFormOnATerminal) {
  PtySession session(xterm_env, "", {ORVANE_BINARY, "-q"});
  session.send("1+2*3#\r");
  ASSERT_TRUE(session.wait_for("1+2*3#\r\n7.0000\r\n")) << session.unconsumed();
  session.send("\x1b[A\r");
  ASSERT_TRUE(session.wait_for("1+2*3#\r\n7.0000\r\n")) << session.unconsumed();
  session.send("7/0#\r");
  ASSERT_TRUE(session.wait_for("你输入的表达式存在除数为0，请检查后重新输入。\r\n"));
  session.send("\x04");
  const int status = session.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(session.output().find(take_screen), std::string::npos);
  EXPECT_EQ(session.output().find(clear), std::string::npos);
  EXPECT_EQ(session.output().find(pause_line), std::string::npos);
}

// Lists what `folder` holds, for a check that nothing was written there.
std::vector<std::string> folder_entries(const std::string& folder) {
  const test::Finished listed =
      test::run_program("/bin/ls", "", {"LC_ALL=C"}, test::Feed::file, {"-A", folder});
  std::vector<std::string> names;
  std::size_t start = 0;
  for (std::size_t end = listed.output.find('\n'); end != std::string::npos;
       start = end + 1, end = listed.output.find('\n', start)) {
    names.push_back(listed.output.substr(start, end - start));
  }
  return names;
}

struct EditCase {
  std::vector<std::string> keys;  // sent one after another, a moment apart
  std::string result;             // what the edited line gives
};

// Ends the pause with a key and waits for the next prompt.
// Takes the pause and waits for the prompt its key leads to: not a prompt
// rule of the screen drawn again, which the answer and the pause follow.
void next_prompt(PtySession& session) {
  ASSERT_TRUE(session.wait_for(pause_line));
  session.send("x");
  ASSERT_TRUE(session.wait_for_fresh(prompt_end, {pause_line, "计算结果为"}))
      << session.unconsumed();
}

// Types the keys of `c` and waits for its result.
void type_keys(PtySession& session, const EditCase& c) {
  for (const std::string& key : c.keys) {
    session.send(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  ASSERT_TRUE(session.wait_for(c.result)) << session.unconsumed();
}

void type_line(PtySession& session, const EditCase& c) {
  type_keys(session, c);
  next_prompt(session);
}

constexpr std::string_view left = "\x1b[D";

// Editing keys and the history on a terminal; a working folder with a file in
// it shows that Tab completes nothing, and HOME and that folder stay as they
// were: the history is never written anywhere.
TEST(LineEditingTest, KeysHistoryAndNoFiles) {
  const ScratchFolder home;
  const ScratchFolder work;
  { std::ofstream(work.path() + "/77") << "a file a completion would name\n"; }
  PtySession session({"TERM=xterm", "LC_ALL=C.UTF-8", "HOME=" + home.path()}, "",
                     {"/bin/sh", "-c", "cd \"$1\" && exec \"$0\"", ORVANE_BINARY, work.path()});
  ASSERT_TRUE(session.wait_for(prompt_end));
  const std::string l(left);
  for (const EditCase& c :
       {EditCase{{"1+2*3#\r"}, "计算结果为:7.0000。"},
        EditCase{{"\x1b[A", "\r"}, "计算结果为:7.0000。"},
        EditCase{{"1+3#", l, l, l, "0", "\r"}, "计算结果为:13.0000。"},
        EditCase{{"2*3#", "\x01", "1+", "\r"}, "计算结果为:7.0000。"},
        EditCase{{"\t", "5#\r"}, "计算结果为:5.0000。"},
        EditCase{{"\x1b[A", "\x1b[A", "\x1b[A", "\r"}, "计算结果为:13.0000。"}}) {
    type_line(session, c);
  }
  session.send("9*");
  session.signal(SIGWINCH);  // a new window size, passed to the editor
  session.send("9#\r");
  ASSERT_TRUE(session.wait_for("计算结果为:81.0000。")) << session.unconsumed();
  next_prompt(session);
  session.send("\x04");
  const int status = session.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  expect_terminal_given_back(session);
  EXPECT_TRUE(folder_entries(home.path()).empty());
  EXPECT_EQ(folder_entries(work.path()), std::vector<std::string>{"77"});
}

// A new window size at the pause draws the screen again, its prompt rule
// among it, before any key: that rule is not the next prompt, which comes
// only with the pause's key.
TEST(LineEditingTest, ARedrawAtThePauseIsNotTheNextPrompt) {
  PtySession session({"TERM=xterm", "LC_ALL=C.UTF-8"});
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("1+2#\r");
  ASSERT_TRUE(session.wait_for(pause_line));
  session.signal(SIGWINCH);
  // The screen drawn again shows its rule, then the answer and the pause;
  // no prompt comes after them before the key.
  ASSERT_TRUE(session.wait_for(prompt_end)) << "drawn again: " << session.unconsumed();
  ASSERT_TRUE(session.wait_for(pause_line)) << "drawn again: " << session.unconsumed();
  EXPECT_FALSE(session.wait_for(prompt_end, std::chrono::seconds(2)))
      << "no prompt before the key: " << session.unconsumed();
  session.send("x");
  ASSERT_TRUE(session.wait_for_fresh(prompt_end, {pause_line, "计算结果为"}));
  session.send("\x04");
  const int status = session.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The user's own readline settings apply: vi editing mode from INPUTRC.
TEST(LineEditingTest, UsersInputrcIsHonoured) {
  const ScratchFolder home;
  const std::string inputrc = home.path() + "/inputrc";
  { std::ofstream(inputrc) << "$if orvane\nset editing-mode vi\n$endif\n"; }
  PtySession session({"TERM=xterm", "LC_ALL=C.UTF-8", "HOME=" + home.path(), "INPUTRC=" + inputrc});
  ASSERT_TRUE(session.wait_for(prompt_end));
  type_line(session, EditCase{{"23#", "\x1b", "0", "i", "1+", "\r"}, "计算结果为:24.0000。"});
}

// Under a GBK locale the texts stay GBK and an edited line is evaluated right.
TEST(LineEditingTest, GbkTerminal) {
  PtySession session({"TERM=xterm", "LC_ALL=zh_CN.GBK", "LOCPATH=" LOCALE_DIR});
  ASSERT_TRUE(session.wait_for("Orvane - DOS\xb0\xe6\xb1\xbe"));
  ASSERT_TRUE(session.wait_for(prompt_end));
  const std::string l(left);
  type_keys(session, EditCase{{"1+3#", l, l, l, "0", "\r"},
                              "\xbc\xc6\xcb\xe3\xbd\xe1\xb9\xfb\xce\xaa:13.0000"});
}

struct ArgumentCase {
  std::string name;
  std::string locale;
  std::vector<std::string> keys;  // sent one after another, a moment apart
  std::string result;             // what the line gives
};

void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }

class NumericArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

// A line that Enter ends inside a numeric argument is answered at once, as
// it stands; the keys after it belong to the pause and the next line, and
// Ctrl+D at the next prompt ends the program cleanly (no leak under the
// sanitizer build, which would report on the terminal and end with 1).
TEST_P(NumericArgumentTest, LineEndsWhereEnterIs) {
  const ArgumentCase& c = GetParam();
  PtySession session({"TERM=xterm", "LC_ALL=" + c.locale});
  ASSERT_TRUE(session.wait_for(prompt_end));
  type_keys(session, EditCase{c.keys, c.result});
  next_prompt(session);
  type_line(session, EditCase{{"5#\r"}, "计算结果为:5.0000。"});
  session.send("\x04");
  const int status = session.wait_exit();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << session.unconsumed();
  EXPECT_EQ(session.output().find("Sanitizer"), std::string::npos) << session.unconsumed();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, NumericArgumentTest,
    ::testing::Values(
        // In the C locale a byte over 0x7f is a Meta key: M-8, then M--.
        ArgumentCase{"MetaBytesInTheCLocale", "C", {"\xb8\xad\r"}, "不符合数学定义"},
        ArgumentCase{"MetaBytesOneByOne", "C", {"\xb8", "\xad", "\r"}, "不符合数学定义"},
        // M-8 1 makes an argument of 81 that Enter ends: the empty line.
        ArgumentCase{"AltDigitsThenEnter",
                     "C.UTF-8",
                     {"\x1b"
                      "81\r"},
                     "末尾没有结束符#"},
        ArgumentCase{"AltDigitsThenEnterApart",
                     "C.UTF-8",
                     {"\x1b"
                      "8",
                      "1", "\r"},
                     "末尾没有结束符#"}),
    [](const ::testing::TestParamInfo<ArgumentCase>& param_info) { return param_info.param.name; });

std::size_t count_of(const std::string& text, char c) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

struct LimitCase {
  std::string name;
  std::vector<std::string> env;
  // Sent one after another, a moment apart; at a `bell` the test waits for
  // the bell before it goes on (keys that come while input is refused would
  // join its burst, which rings once at its end).
  std::vector<std::string> keys;
  int bells;           // rung while they were taken; -1: at least one
  std::string result;  // what the line that was kept gives
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LineLimitTest : public ::testing::TestWithParam<LimitCase> {};

// At the line editor a line never grows past 255 bytes, so that what the user
// sees is what is evaluated: the input that would cross the limit is refused
// whole, with the bell, and what was kept is edited and answered as usual.
TEST_P(LineLimitTest, LineStopsAt255Bytes) {
  const LimitCase& c = GetParam();
  PtySession session(c.env);
  ASSERT_TRUE(session.wait_for(prompt_end));
  const std::size_t bells_before = count_of(session.output(), '\a');
  for (const std::string& key : c.keys) {
    if (key.empty()) {
      ASSERT_TRUE(session.wait_for("\a")) << "a bell: " << session.unconsumed();
      continue;
    }
    session.send(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(key.size() > 1 ? 100 : 2));
  }
  session.send("\r");
  ASSERT_TRUE(session.wait_for(c.result)) << session.unconsumed();
  // The bells for the keys came before the answer to the line they ended.
  const std::size_t bells =
      count_of(session.output(), '\a') - count_of(session.unconsumed(), '\a') - bells_before;
  if (c.bells < 0) {
    EXPECT_GE(bells, 1U);
  } else {
    EXPECT_EQ(bells, static_cast<std::size_t>(c.bells));
  }
}

// 300 bytes of "1+1+...": 255 are kept, "1+...+1", and two Backspaces and "#"
// make "1+...+1#" of 127 ones; a line kept whole would have lost its "#".
const std::string sum_300 = [] {
  std::string line;
  for (int i = 0; i < 150; ++i) line += "1+";
  return line;
}();
const std::string sum_253 = sum_300.substr(0, 253);  // "1+...+1", 127 ones
std::vector<std::string> one_by_one(const std::string& text) {
  std::vector<std::string> keys;
  for (const char c : text) keys.emplace_back(1, c);
  return keys;
}
std::vector<std::string> then(std::vector<std::string> keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}
const std::vector<std::string> gbk_env{"TERM=xterm", "LC_ALL=zh_CN.GBK", "LOCPATH=" LOCALE_DIR};
const std::string bell;  // in a case's keys: its bell comes before the next key

INSTANTIATE_TEST_SUITE_P(
    Limits, LineLimitTest,
    ::testing::Values(
        LimitCase{"Pasted", xterm_env, {sum_300, bell, "\x7f\x7f#"}, 1, "计算结果为:127.0000。"},
        // The edits in the same write as the refused paste: readline runs
        // them in the same call, and the refusal takes none of them away.
        LimitCase{
            "PastedWithItsEdits", xterm_env, {sum_300 + "\x7f\x7f#"}, 1, "计算结果为:127.0000。"},
        LimitCase{"Typed", xterm_env, then(one_by_one(sum_300), {bell, "\x7f\x7f#"}), -1,
                  "计算结果为:127.0000。"},
        LimitCase{"ThatFits", xterm_env, {sum_253 + "#"}, 0, "计算结果为:127.0000。"},
        // Two bytes left, a character of three: refused whole, never cut.
        LimitCase{"ChineseCharacterInUtf8",
                  xterm_env,
                  {sum_253, "中", bell, "#"},
                  1,
                  "计算结果为:127.0000。"},
        // One byte left, a character of two.
        LimitCase{"ChineseCharacterInGbk",
                  gbk_env,
                  {sum_253 + " ", "\xd6\xd0", bell, "#"},
                  1,
                  "\xbc\xc6\xcb\xe3\xbd\xe1\xb9\xfb\xce\xaa:127.0000"},
        // "1+" killed, then yanked twice before "1+...+1#" (252 bytes): the
        // second yank keeps the one byte that fits, making 11+1+...+1#.
        LimitCase{"Yank",
                  xterm_env,
                  {"1+", "\x17", sum_300.substr(0, 251) + "#", "\x01", "\x19", "\x19", bell},
                  1,
                  "计算结果为:137.0000。"}),
    [](const ::testing::TestParamInfo<LimitCase>& param_info) { return param_info.param.name; });

// A bracketed paste, where the user's inputrc turns it on, is one key of 300
// bytes: its first 255 are kept.
TEST(LineLimitTest, BracketedPasteIsKeptTo255Bytes) {
  const ScratchFolder home;
  const std::string inputrc = home.path() + "/inputrc";
  { std::ofstream(inputrc) << "set enable-bracketed-paste on\n"; }
  PtySession session({"TERM=xterm", "LC_ALL=C.UTF-8", "HOME=" + home.path(), "INPUTRC=" + inputrc});
  ASSERT_TRUE(session.wait_for(prompt_end));
  ASSERT_NE(session.output().find("\x1b[?2004h"), std::string::npos) << "in bracketed paste mode";
  const std::size_t bells_before = count_of(session.output(), '\a');
  session.send("\x1b[200~" + sum_300 + "\x1b[201~");
  ASSERT_TRUE(session.wait_for("\a")) << "a bell: " << session.unconsumed();
  session.send("\x7f\x7f#\r");
  ASSERT_TRUE(session.wait_for("计算结果为:127.0000。")) << session.unconsumed();
  EXPECT_EQ(count_of(session.output(), '\a') - count_of(session.unconsumed(), '\a') - bells_before,
            1U);
}

// On a narrow window the table is laid out for its width: no line is wider,
// and the stacks and the rest of the line stay whole while they fit; off a
// terminal it is as it is (SessionTest).
TEST(TraceOnATerminalTest, NarrowWindowFitsTheTable) {
  PtySession session(xterm_env, "", {ORVANE_BINARY, "-t"}, winsize{50, 40, 0, 0});
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("3*(7-2)#\r");
  ASSERT_TRUE(session.wait_for("Step Operators"));
  ASSERT_TRUE(session.wait_for(pause_line)) << session.unconsumed();
  const std::string& out = session.output();
  const std::size_t table = out.find("Step Operators");
  const std::size_t answer = out.find("计算结果为:15.0000。", table);
  ASSERT_NE(answer, std::string::npos) << out.substr(table);
  std::size_t rows = 0;
  for (std::size_t begin = table; begin < answer;) {
    const std::size_t end = out.find("\r\n", begin);
    const std::string row = out.substr(begin, end - begin);
    EXPECT_LE(row.size(), 40U) << row;  // ASCII: a byte a column
    if (row.find("3*(7-2)#") != std::string::npos) ++rows;
    begin = end + 2;
  }
  EXPECT_EQ(rows, 1U) << "the first row's rest of the line, whole";
  EXPECT_EQ(out.find("\u2026", table), std::string::npos) << "nothing is cut";
}

// Standard output on a terminal lays the table out for it whatever standard
// input is: from a file it is fitted too, though not paged.
TEST(TraceOnATerminalTest, InputFromAFileFitsTheTable) {
  const ScratchFolder folder;
  const std::string input = folder.path() + "/lines";
  { std::ofstream(input) << "1+2+3+4+5+6+7+8+9+10+11+12#\n"; }
  PtySession session(xterm_env, input, {ORVANE_BINARY, "-t"}, winsize{40, 40, 0, 0});
  EXPECT_EQ(session.wait_exit(), 0);
  const std::string& out = session.output();
  // The header: its words give way first where the data are wider ("S… Operators").
  const std::size_t table = out.rfind("\r\n", out.find(" Operators")) + 2;
  const std::size_t answer = out.find("计算结果为:78.0000。");
  ASSERT_NE(table, std::string::npos) << out;
  ASSERT_NE(answer, std::string::npos) << out;
  for (std::size_t begin = table, end = 0;
       (end = out.find("\r\n", begin)) != std::string::npos && end < answer; begin = end + 2) {
    const std::string row = out.substr(begin, end - begin);
    const auto columns = std::count_if(row.begin(), row.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xc0U) != 0x80U;  // one a character: all narrow
    });
    EXPECT_LE(columns, 40) << row;
  }
  EXPECT_EQ(out.find("more: Space"), std::string::npos) << "not paged: no key can come";
}

// The README shows a real trace, as an 80-column terminal shows it: what is
// typed, echoed by the terminal itself (TERM=dumb: no line editor), and what
// the program writes.
TEST(TraceOnATerminalTest, ReadmeShowsARealTrace) {
  std::ifstream in(README_FILE, std::ios::binary);
  const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string command = "$ orvane -q -t\n";
  const std::size_t start = readme.find(command);
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = readme.find("```", start);
  PtySession session({"TERM=dumb", "LC_ALL=C.UTF-8"}, "", {ORVANE_BINARY, "-q", "-t"},
                     winsize{24, 80, 0, 0});
  session.send("3*(7-2)#\r");
  ASSERT_TRUE(session.wait_for("15.0000\r\n"));
  session.send("1+/2#\r");
  ASSERT_TRUE(session.wait_for("不符合数学定义。\r\n"));
  session.send("\x04");
  EXPECT_EQ(session.wait_exit(), 0);
  std::string shown = session.output();
  for (std::size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at)) {
    shown.erase(at, 1);
  }
  EXPECT_EQ(readme.substr(start + command.size(), end - start - command.size()), shown);
}

// On the full screen a table taller than the window stops after each
// windowful, until a key shows more; the answer and the pause come after.
TEST(TraceOnATerminalTest, TallTableStopsForAKey) {
  PtySession session(xterm_env, "", {ORVANE_BINARY, "--trace"}, winsize{14, 80, 0, 0});
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("1+2+3+4+5+6+7+8#\r");  // 23 rows
  ASSERT_TRUE(session.wait_for("more: Space a page, Enter a line, q skips"));
  EXPECT_EQ(session.quiet_for(300).find("计算结果为"), std::string::npos) << "it waits";
  session.send("x");
  ASSERT_TRUE(session.wait_for(clear));
  ASSERT_TRUE(session.wait_for("Step  Operators")) << "the header again";
  for (int page = 0; page < 10; ++page) {
    const std::string shown = session.quiet_for(500);
    if (shown.find("计算结果为") != std::string::npos) break;
    ASSERT_TRUE(session.wait_for("more: Space a page, Enter a line, q skips")) << shown;
    session.send("x");
  }
  ASSERT_TRUE(session.wait_for("计算结果为:36.0000。"));
  ASSERT_TRUE(session.wait_for(pause_line));
  session.send("\x03");
  const int status = session.wait_exit();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
}

// Types `line` and Enter, then a key at every "more" line and at the pause.
void answer_with_keys(PtySession& session, const std::string& line, std::string_view more,
                      std::string_view pause) {
  session.send(line + "\r");
  for (int stop = 0; stop < 20; ++stop) {
    const std::string_view shown = session.wait_for_first({more, pause});
    ASSERT_FALSE(shown.empty()) << "no more line and no pause: " << session.unconsumed();
    session.send(" ");
    if (shown == pause) return;
  }
  FAIL() << "no pause: " << session.unconsumed();
}

// Under GBK on a window 40 columns wide, the trace of a line and of a line
// holding a Chinese character, paged below the line as typed: every byte the
// terminal gets, as recorded.
TEST(TraceOnATerminalTest, GbkNarrowWindowAsRecorded) {
  PtySession session({"TERM=xterm", "LC_ALL=zh_CN.GBK", "LOCPATH=" LOCALE_DIR}, "",
                     {ORVANE_BINARY, "-t"}, winsize{24, 40, 0, 0});
  const std::string more = "\xb8\xfc\xb6\xe0\xa3\xba\xbf\xd5\xb8\xf1\xb7\xad\xd2\xb3";
  const std::string pause = "\xc7\xeb\xb0\xb4\xc8\xce\xd2\xe2\xbc\xfc\xbc\xcc\xd0\xf8";
  ASSERT_TRUE(session.wait_for(prompt_end));
  answer_with_keys(session, "3*(7-2)#", more, pause);
  ASSERT_TRUE(session.wait_for(prompt_end));
  answer_with_keys(session,
                   "2*\xd6\xd0"
                   "3#",
                   more, pause);
  ASSERT_TRUE(session.wait_for(prompt_end));
  session.send("\x04");
  EXPECT_EQ(session.wait_exit(), 0);
  std::ifstream in(SESSIONS_DIR "/terminal/gbk_trace_40_columns.out", std::ios::binary);
  const std::string recorded{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(session.output(), recorded);
  if (session.output() != recorded) {
    std::ofstream("gbk_trace_40_columns.actual", std::ios::binary) << session.output();
  }
}

struct SuspendCase {
  std::string name;
  std::string command;
  std::string back;    // what the screen shows once the line is back
  bool stopped_shown;  // whether the shell's "Stopped" stays on the screen
  std::string answer;
};

void PrintTo(const SuspendCase& c, std::ostream* os) { *os << c.name; }

class SuspendedLineTest : public ::testing::TestWithParam<SuspendCase> {};

// Whether the calculator's line editor takes the pane's keys: the calculator
// is the terminal's foreground process and has the terminal out of its line
// mode. Before that (while the shell starts it, or the calculator itself
// starts) the kernel takes typed keys, echoes them and drops them at Ctrl+Z.
bool editor_reads(const test::TmuxSession& shell) {
  return shell.pane("#{pane_current_command}") == "orvane" &&
         (shell.line_settings().c_lflag & ICANON) == 0;
}

// Ctrl+Z and fg in the middle of a line: the half-typed line comes back, and
// the cursor where it was; on the full screen with the screen itself, in the
// quiet form below the shell's own lines.
TEST_P(SuspendedLineTest, HalfTypedLineComesBack) {
  if (std::string(TMUX_PROGRAM).empty()) GTEST_SKIP() << "tmux is missing";
  const SuspendCase& c = GetParam();
  const test::TmuxSession shell(interactive_bash);
  ASSERT_TRUE(shell.wait_for("$"));
  shell.keys({c.command, "Enter"});
  ASSERT_TRUE(shell.wait([&shell](const std::string&) { return editor_reads(shell); }))
      << shell.screen();
  shell.keys({"12+3", "Left"});
  // The line editor's echo, the cursor on the 3: the terminal's own would
  // show the Left key as ^[[D and leave the cursor after it.
  ASSERT_TRUE(shell.wait([&shell](const std::string& s) {
    const std::size_t at = s.rfind("12+3");
    const std::size_t line_start = s.rfind('\n', at) + 1;  // 0 where there is none
    return at != std::string::npos && s.find("^[", at) == std::string::npos &&
           shell.pane("#{cursor_x}") == std::to_string(at - line_start + 3);
  })) << shell.screen();
  shell.keys({"C-z"});
  ASSERT_TRUE(shell.wait_for("Stopped")) << shell.screen();
  shell.keys({"fg", "Enter"});
  ASSERT_TRUE(shell.wait([&c](const std::string& s) {
    return s.find(c.back) != std::string::npos &&
           (s.find("Stopped") != std::string::npos) == c.stopped_shown;
  })) << shell.screen();
  shell.keys({"4#", "Enter"});
  ASSERT_TRUE(shell.wait_for(c.answer)) << shell.screen();
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SuspendedLineTest,
    ::testing::Values(
        SuspendCase{"FullScreen", ORVANE_BINARY, std::string(prompt_end.substr(0, 37)) + "\n12+3",
                    false, "计算结果为:16.0000。"},
        SuspendCase{"Quiet", std::string(ORVANE_BINARY) + " -q",
                    std::string("$ fg\n") + ORVANE_BINARY + " -q\n12+3", true, "12+4#3\n16.0000"},
        // Slow to start, as under a sanitizer or a loaded machine:
        // keys typed before the line editor has the terminal meet
        // the kernel's line mode, which drops them at the stop.
        SuspendCase{"QuietSlowToStart", std::string("(sleep 1; exec ") + ORVANE_BINARY + " -q)",
                    std::string("$ fg\n( sleep 1; exec ") + ORVANE_BINARY + " -q )\n12+3", true,
                    "12+4#3\n16.0000"}),
    [](const ::testing::TestParamInfo<SuspendCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace orvane
