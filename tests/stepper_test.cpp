// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/stepper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_terminal.h"
#include "recording_test_support.h"

namespace orvane {
namespace {

const TraceStyle style{"~", AmbiguousWidth::narrow};

using test::recording_of;

const std::string answer = "\n计算结果为:15.0000。\n";

// Returns the screen that `out`, a fake terminal's record, leaves: the rows
// since the last clear, each as its last start left it, the blank rows at the
// end left out.
std::string screen_of(const std::string& out) {
  std::vector<std::string> rows{""};
  std::size_t row = 0;
  for (std::size_t at = out.rfind("<clear>") + 7; at < out.size();) {
    if (out.compare(at, 5, "<row ") == 0) {
      const std::size_t end = out.find('>', at);
      row = std::stoul(out.substr(at + 5, end - at - 5));
      if (rows.size() <= row) rows.resize(row + 1);
      rows[row].clear();
      at = end + 1;
    } else if (out[at] == '\n') {
      if (rows.size() <= ++row) rows.resize(row + 1);
      ++at;
    } else {
      rows[row] += out[at++];
    }
  }
  while (rows.size() > 1 && rows.back().empty()) rows.pop_back();  // erased is blank
  std::string screen;
  for (const std::string& line : rows) screen += line + "\n";
  return screen;
}

// Steps through 3*(7-2)# with `keys` on a fake terminal; returns the last
// view drawn, and leaves in `left` the keys not read.
std::string stepped(std::vector<Key> keys, bool quiz, QuizScore* score = nullptr,
                    std::size_t* left = nullptr, bool values = false) {
  test::FakeTerminal terminal("");
  terminal.interactive_ = true;
  terminal.window_ = WindowSize{80, 24};
  terminal.keys_ = std::move(keys);
  const QuizScore got =
      step_through(terminal, recording_of("3*(7-2)#"), style, quiz, answer, "", values);
  if (score != nullptr) *score = got;
  if (left != nullptr) *left = terminal.keys_.size();
  return screen_of(terminal.output());
}

Key key(Key::Kind kind) { return Key{kind}; }
Key typed(char c) { return Key{Key::Kind::character, c}; }
const Key quit = typed('q');
const Key right = key(Key::Kind::right);

struct KeysCase {
  std::string name;
  std::vector<Key> keys;
  std::string shown;  // a piece of the last view
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class StepperKeysTest : public ::testing::TestWithParam<KeysCase> {};

// After the keys, one q more leaves wherever the view is: the last view
// drawn shows where the keys led.
TEST_P(StepperKeysTest, KeysMoveThroughTheSteps) {
  std::vector<Key> keys = GetParam().keys;
  keys.push_back(key(Key::Kind::end_of_input));
  const std::string shown = stepped(keys, false);
  EXPECT_NE(shown.find(GetParam().shown), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StepperKeysTest,
    ::testing::Values(
        KeysCase{"First", {}, "Step 1 of 10,"}, KeysCase{"Right", {right}, "Step 2 of 10,"},
        KeysCase{"RightLeft", {right, key(Key::Kind::left)}, "Step 1 of 10,"},
        KeysCase{"SpaceEnterN", {typed(' '), key(Key::Kind::enter), typed('n')}, "Step 4 of 10,"},
        KeysCase{
            "DownAndPageDown", {key(Key::Kind::down), key(Key::Kind::page_down)}, "Step 3 of 10,"},
        KeysCase{"UpAndPageUp",
                 {key(Key::Kind::end), key(Key::Kind::up), key(Key::Kind::page_up)},
                 "Step 8 of 10,"},
        KeysCase{"BackspaceAndP",
                 {key(Key::Kind::end), key(Key::Kind::backspace), typed('p')},
                 "Step 8 of 10,"},
        KeysCase{"End", {key(Key::Kind::end)}, "Step 10 of 10,"},
        KeysCase{"EndHome", {key(Key::Kind::end), key(Key::Kind::home)}, "Step 1 of 10,"},
        KeysCase{"Number", {typed('7'), key(Key::Kind::enter)}, "Step 7 of 10,"},
        KeysCase{"NumberTyped", {key(Key::Kind::end), typed('1'), typed('2')}, "Go to step 12"},
        KeysCase{"NumberCorrected",
                 {key(Key::Kind::end), typed('1'), typed('2'), key(Key::Kind::backspace),
                  key(Key::Kind::enter)},
                 "Step 1 of 10,"},
        KeysCase{
            "NumberDropped", {right, typed('1'), key(Key::Kind::escape), right}, "Step 3 of 10,"},
        KeysCase{"NumberPastTheEnd",
                 {typed('4'), typed('2'), key(Key::Kind::enter)},
                 "There is no step 42: the steps are 1 to 10."},
        KeysCase{"NumberZero", {typed('0'), key(Key::Kind::enter)}, "There is no step 0"},
        KeysCase{"AllKeys", {typed('?')}, "Home, End: the first step, the last"},
        KeysCase{"AtMostFourDigits",
                 {typed('1'), typed('2'), typed('3'), typed('4'), typed('5')},
                 "Go to step 1234:"},
        KeysCase{"CapitalQ", {right, typed('Q')}, "The end: 10 steps"},
        KeysCase{"NewWindowSize", {right, key(Key::Kind::resized)}, "Step 2 of 10,"}),
    [](const ::testing::TestParamInfo<KeysCase>& param_info) { return param_info.param.name; });

// A key redraws only the rows that changed, and the screen it leaves is the
// one a whole drawing shows (Ctrl+L draws it whole); a new window size draws
// it whole too.
TEST(StepperDrawingTest, OnlyTheRowsThatChanged) {
  const std::vector<std::vector<Key>> walks{
      {right},
      {right, right, key(Key::Kind::left)},
      {key(Key::Kind::end), right},  // the end view, shorter
      {key(Key::Kind::end), right, key(Key::Kind::left)},
      {typed('?'), right},
      {typed('4'), typed('2'), key(Key::Kind::enter)},
  };
  for (const std::vector<Key>& keys : walks) {
    test::FakeTerminal terminal("");
    terminal.interactive_ = true;
    terminal.window_ = WindowSize{80, 24};
    terminal.keys_ = keys;
    (void)step_through(terminal, recording_of("3*(7-2)#"), style, false, answer);
    const std::string out = terminal.output();
    EXPECT_EQ(out.find("<clear>", 1), std::string::npos) << "drawn whole once: " << out;
    std::vector<Key> redrawn = keys;
    redrawn.push_back(key(Key::Kind::redraw));
    EXPECT_EQ(stepped(redrawn, false), screen_of(out)) << keys.size();
  }
  test::FakeTerminal terminal("");
  terminal.interactive_ = true;
  terminal.window_ = WindowSize{80, 24};
  terminal.keys_ = {right};
  (void)step_through(terminal, recording_of("3*(7-2)#"), style, false);
  const std::string& one_step = terminal.output();
  const std::string after = one_step.substr(one_step.find("<row "));
  EXPECT_LT(after.size(), 400U) << "a step writes a few rows: " << after;
  EXPECT_NE(stepped({right, key(Key::Kind::resized)}, false).find("Step 2 of 10,"),
            std::string::npos);
}

struct EndCase {
  std::string name;
  std::vector<Key> keys;  // the keys that reach the end view and press on
  std::size_t left;       // the keys left unread when the stepper ends
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class StepperEndTest : public ::testing::TestWithParam<EndCase> {};

// Past the last step, or at q or Esc, the end view shows the answer; keys
// that go forward do nothing there, however many; only q or Esc leave, and
// what follows is left for the pause.
TEST_P(StepperEndTest, TheAnswerStaysOnScreen) {
  std::size_t left = 0;
  const std::string shown = stepped(GetParam().keys, false, nullptr, &left);
  EXPECT_NE(shown.find("计算结果为:15.0000。"), std::string::npos) << shown;
  EXPECT_NE(shown.find("The end: 10 steps"), std::string::npos) << shown;
  EXPECT_EQ(left, GetParam().left);
}

std::vector<Key> held(std::size_t count, Key pressed) { return std::vector<Key>(count, pressed); }

std::vector<Key> then(std::vector<Key> keys, const std::vector<Key>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, StepperEndTest,
    ::testing::Values(
        EndCase{"RightThreeTimesAtTheLast",
                then({key(Key::Kind::end)}, {right, right, right, quit, typed(' ')}), 1},
        EndCase{"RightHeld", then(held(40, right), {quit, typed(' ')}), 1},
        EndCase{
            "EveryForwardKey",
            {key(Key::Kind::end), right, typed(' '), key(Key::Kind::enter), typed('n'),
             key(Key::Kind::down), key(Key::Kind::page_down), key(Key::Kind::escape), typed(' ')},
            1},
        EndCase{"QMidway", {right, quit, right, quit, typed(' ')}, 1},
        EndCase{"EscMidway", {key(Key::Kind::escape), key(Key::Kind::escape), typed(' ')}, 1}),
    [](const ::testing::TestParamInfo<EndCase>& param_info) { return param_info.param.name; });

// Left at the end view goes back to the last step.
TEST(StepperEndTest, LeftGoesBackToTheLastStep) {
  const std::string shown = stepped(
      {key(Key::Kind::end), right, key(Key::Kind::left), key(Key::Kind::end_of_input)}, false);
  EXPECT_NE(shown.find("Step 10 of 10"), std::string::npos) << shown;
}

// A learner who answers every step right, one who misses two, and one who
// leaves midway: the steps left are not answered, not missed.
TEST(QuizTest, ScriptedLearners) {
  const auto next = typed(' ');
  QuizScore score;
  // Steps: 3 > ( 7 > 2 < = < =
  std::vector<Key> right_keys{next,       typed('>'), next, typed('>'), next, next,
                              typed('>'), next,       next, typed('<'), next, typed('='),
                              next,       typed('<'), next, typed('='), next};
  std::string shown = stepped(then(right_keys, {quit}), true, &score);
  EXPECT_EQ(score_line(score), "steps right: 7 of 7");
  EXPECT_NE(shown.find("steps right: 7 of 7"), std::string::npos) << "on the end view: " << shown;
  std::vector<Key> two_wrong{next,       typed('>'), next, typed('<'), next, next,
                             typed('>'), next,       next, typed('<'), next, typed('='),
                             next,       typed('>'), next, typed('='), next};
  (void)stepped(then(two_wrong, {quit}), true, &score);
  EXPECT_EQ(score_line(score), "steps right: 5 of 7 (missed: step 3, 9)");
  shown = stepped({next, typed('>'), quit}, true, &score);
  EXPECT_EQ(score_line(score),
            "steps right: 1 of 7, 1 answered (not answered: step 3, 5, 7, 8, 9, 10)");
  EXPECT_NE(shown.find("1 answered"), std::string::npos) << shown;
}

// An unanswered step holds the quiz there: no key but an answer (or going
// back, or q) moves past it, and a number past it says why; once answered,
// the answer says why.
TEST(QuizTest, UnansweredStepsHold) {
  const std::string held_there = stepped(
      {typed(' '), typed(' '), typed(' '), key(Key::Kind::end), key(Key::Kind::end_of_input)},
      true);
  EXPECT_NE(held_there.find("Step 2 of 10"), std::string::npos) << held_there;
  EXPECT_NE(held_there.find("what does this step do?"), std::string::npos) << held_there;
  const std::string ahead =
      stepped({typed(' '), typed('5'), key(Key::Kind::enter), key(Key::Kind::end_of_input)}, true);
  EXPECT_NE(ahead.find("Step 5 is not reached yet: answer step 2 first."), std::string::npos)
      << ahead;
  const std::string back = stepped({typed(' '), typed('>'), typed(' '), typed('1'),
                                    key(Key::Kind::enter), key(Key::Kind::end_of_input)},
                                   true);
  EXPECT_NE(back.find("Step 1 of 10"), std::string::npos) << "back to an answered step: " << back;
  const std::string open =
      stepped({typed(' '), typed('>'), typed(' '), typed('>'), key(Key::Kind::end_of_input)}, true);
  EXPECT_NE(open.find("Step 3 of 10"), std::string::npos) << open;
  EXPECT_NE(open.find("Correct. a rule decides"), std::string::npos) << open;
}

// With values, each operation's value is typed after its answer, the stacks
// as the step finds them until then; no key goes past it without one, and
// the score counts the values.
TEST(QuizTest, ValuesAreTypedAfterTheAnswer) {
  const auto next = typed(' ');
  std::vector<Key> keys{next, typed('>'), next, typed('>'), next,
                        next, typed('>'), next, next,       typed('<')};
  std::string shown =
      stepped(then(keys, {next, key(Key::Kind::end_of_input)}), true, nullptr, nullptr, true);
  EXPECT_NE(shown.find("Step 7 of 10, as the step finds the stacks"), std::string::npos) << shown;
  EXPECT_NE(shown.find("What value does this step leave on the operand stack?"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("Type the value first, then Enter."), std::string::npos) << shown;
  EXPECT_EQ(shown.find("7-2=5"), std::string::npos) << "the value is not shown yet: " << shown;
  QuizScore score;
  const std::vector<Key> four{typed('4'), key(Key::Kind::enter)};
  const std::vector<Key> rest{
      next, typed('='), next, typed('<'), typed('1'), typed('5'), key(Key::Kind::enter),
      next, typed('='), next, quit};
  shown = stepped(then(then(keys, four), rest), true, &score, nullptr, true);
  EXPECT_EQ(score_line(score), "steps right: 7 of 7; values right: 1 of 2 (missed: step 7)");
  const std::string wrong =
      stepped(then(keys, {typed('4'), key(Key::Kind::enter), key(Key::Kind::end_of_input)}), true,
              nullptr, nullptr, true);
  EXPECT_NE(wrong.find("Not 4: the operation took 7 and then 2, so 7-2 leaves 5."),
            std::string::npos)
      << wrong;
}

}  // namespace
}  // namespace orvane
