// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/stepper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "fake_terminal.h"

namespace orvane {
namespace {

const TraceStyle style{"~", AmbiguousWidth::narrow};

Recording recording_of(const std::string& line) {
  g_input = line.c_str();
  Recording recording = Recorder().evaluate();
  reset_state();
  return recording;
}

// The quiz asks the operator steps of 3*(7-2)#, literals and all, and takes
// the rule's action where a rule decides: "(" over "*" reads "<" but is
// stacked.
TEST(QuizTest, RightAnswersFollowTheRules) {
  std::string answers;
  for (const RecordedStep& step : recording_of("3*(7-2)#").steps) {
    answers += right_answer(step.step).value_or('.');
  }
  EXPECT_EQ(answers, ".>>.>.<=<=");
  const Recording recording = recording_of("3*(7-2)#");
  const RecordedStep& open = recording.steps[2];
  EXPECT_EQ(open.step.entry, '<');
  EXPECT_NE(rule_note(open.step).find("always stacked"), std::string::npos);
  EXPECT_EQ(rule_note(recording.steps[1].step), "") << "the entry decides";
  for (const char* line : {"7/0#", "(1#", "1)#", "-5#", "3.14#"}) {
    EXPECT_EQ(right_answer(recording_of(line).steps.back().step), '!') << line;
  }
}

TEST(QuizTest, ScoreNamesTheMissedSteps) {
  EXPECT_EQ(score_line({7, 7, {}}), "steps right: 7 of 7");
  EXPECT_EQ(score_line({7, 5, {3, 7}}), "steps right: 5 of 7 (missed: step 3, 7)");
}

// Returns the lines of `view` as text, the marked parts in brackets.
std::vector<std::string> text_of(const std::vector<ViewLine>& view) {
  std::vector<std::string> lines;
  for (const ViewLine& line : view) {
    std::string text;
    for (const Segment& segment : line) {
      text += segment.marked ? "[" + segment.text + "]" : segment.text;
    }
    lines.push_back(text);
  }
  return lines;
}

bool has(const std::vector<std::string>& lines, const std::string& piece) {
  for (const std::string& line : lines) {
    if (line.find(piece) != std::string::npos) return true;
  }
  return false;
}

// The view of a step: the character read marked, the stacks after it, the
// table's cell of incoming over top lit, and nothing wider than the window.
TEST(StepperViewTest, StepOfALine) {
  const Recording recording = recording_of("3*(7-2)#");
  StepperState state;
  state.step = 6;  // ")" over "-": apply 7-2=5
  const std::vector<std::string> view = text_of(stepper_view(recording, state, {80, 24}, style));
  EXPECT_EQ(view[0], "Step 7 of 10");
  EXPECT_EQ(view[1], "Line: 3*(7-2[)]#");
  EXPECT_TRUE(has(view, " )  < [ < ] <  <  =  >  >")) << "the row of ), its cell under - lit";
  EXPECT_TRUE(has(view, "    +  -  *  /  (  )  #")) << "the columns: the top of the stack";
  EXPECT_TRUE(has(view, "Action: apply 7-2=5"));
  EXPECT_TRUE(has(view, "Now: 3*5")) << "the line as it stands";
  for (const std::string& line : view) EXPECT_LE(line.size(), 84U) << line;
}

// A literal lights no cell; a window too small for the table leaves it out
// and keeps the rest.
TEST(StepperViewTest, LiteralsAndSmallWindows) {
  const Recording recording = recording_of("3*(7-2)#");
  StepperState state;
  const std::vector<std::string> literal = text_of(stepper_view(recording, state, {80, 24}, style));
  EXPECT_FALSE(has(literal, "[ ")) << "no cell lit";
  state.step = 2;
  const std::vector<std::string> small = text_of(stepper_view(recording, state, {40, 15}, style));
  EXPECT_FALSE(has(small, "row: incoming")) << "no room for the table";
  EXPECT_TRUE(has(small, "Line: 3*[(]7-2)#"));
  EXPECT_TRUE(has(small, "Operators"));
  EXPECT_LE(small.size(), 15U);
}

// Stacks taller than their room show their top, and how many lie below.
TEST(StepperViewTest, TallStacksShowTheirTop) {
  const std::string line = std::string(40, '(') + "1" + std::string(40, ')') + "#";
  const Recording recording = recording_of(line);
  StepperState state;
  state.step = 40;  // all the parentheses stacked, the literal read
  const std::vector<std::string> view = text_of(stepper_view(recording, state, {80, 24}, style));
  EXPECT_TRUE(has(view, " below")) << "the rest of the stack is counted";
  EXPECT_LE(view.size(), 24U);
}

// Steps through 3*(7-2)# with `keys` on a fake terminal; returns the last
// view drawn.
std::string stepped(std::vector<Key> keys, bool quiz, QuizScore* score = nullptr) {
  test::FakeTerminal terminal("");
  terminal.interactive_ = true;
  terminal.window_ = WindowSize{80, 24};
  terminal.keys_ = std::move(keys);
  const QuizScore got = step_through(terminal, recording_of("3*(7-2)#"), style, quiz);
  if (score != nullptr) *score = got;
  const std::string& out = terminal.output();
  return out.substr(out.rfind("<clear>"));
}

Key key(Key::Kind kind) { return Key{kind}; }
Key typed(char c) { return Key{Key::Kind::character, c}; }
const Key quit = typed('q');

struct KeysCase {
  std::string name;
  std::vector<Key> keys;
  std::string step;  // the step the last view shows
};

void PrintTo(const KeysCase& c, std::ostream* os) { *os << c.name; }

class StepperKeysTest : public ::testing::TestWithParam<KeysCase> {};

TEST_P(StepperKeysTest, KeysMoveThroughTheSteps) {
  std::vector<Key> keys = GetParam().keys;
  keys.push_back(quit);
  EXPECT_NE(stepped(keys, false).find(GetParam().step + "\n"), std::string::npos)
      << stepped(keys, false);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StepperKeysTest,
    ::testing::Values(
        KeysCase{"First", {}, "Step 1 of 10"},
        KeysCase{"Right", {key(Key::Kind::right)}, "Step 2 of 10"},
        KeysCase{"RightLeft", {key(Key::Kind::right), key(Key::Kind::left)}, "Step 1 of 10"},
        KeysCase{"SpaceEnterN", {typed(' '), key(Key::Kind::enter), typed('n')}, "Step 4 of 10"},
        KeysCase{"BackspaceAndP",
                 {key(Key::Kind::end), key(Key::Kind::backspace), typed('p')},
                 "Step 8 of 10"},
        KeysCase{"End", {key(Key::Kind::end)}, "Step 10 of 10"},
        KeysCase{"EndHome", {key(Key::Kind::end), key(Key::Kind::home)}, "Step 1 of 10"},
        KeysCase{"Number", {typed('7'), key(Key::Kind::enter)}, "Step 7 of 10"},
        KeysCase{
            "NumberPastTheEnd", {typed('4'), typed('2'), key(Key::Kind::enter)}, "Step 10 of 10"},
        KeysCase{
            "NewWindowSize", {key(Key::Kind::right), key(Key::Kind::resized)}, "Step 2 of 10"}),
    [](const ::testing::TestParamInfo<KeysCase>& param_info) { return param_info.param.name; });

// Past the last step the stepping ends, as q does.
TEST(StepperKeysTest, PastTheLastStepEnds) {
  test::FakeTerminal terminal("");
  terminal.interactive_ = true;
  terminal.window_ = WindowSize{80, 24};
  terminal.keys_ = {key(Key::Kind::end), key(Key::Kind::right), typed('x')};
  (void)step_through(terminal, recording_of("3*(7-2)#"), style, false);
  EXPECT_EQ(terminal.keys_.size(), 1U) << "the key after the end is left for the pause";
}

// A learner who answers every step right, and one who misses two.
TEST(QuizTest, ScriptedLearners) {
  const auto next = typed(' ');
  QuizScore score;
  // Steps: 3 > ( 7 > 2 < = < =
  std::vector<Key> right{next,       typed('>'), next, typed('>'), next, next,
                         typed('>'), next,       next, typed('<'), next, typed('='),
                         next,       typed('<'), next, typed('='), next};
  (void)stepped(right, true, &score);
  EXPECT_EQ(score_line(score), "steps right: 7 of 7");
  std::vector<Key> two_wrong{next,       typed('>'), next, typed('<'), next, next,
                             typed('>'), next,       next, typed('<'), next, typed('='),
                             next,       typed('>'), next, typed('='), next};
  (void)stepped(two_wrong, true, &score);
  EXPECT_EQ(score_line(score), "steps right: 5 of 7 (missed: step 3, 9)");
}

// An unanswered step holds the quiz there: no key but an answer (or going
// back, or q) moves past it; once answered, it shows why a rule decides.
TEST(QuizTest, UnansweredStepsHold) {
  const std::string held = stepped({typed(' '), typed(' '), typed(' '), key(Key::Kind::end),
                                    typed('3'), key(Key::Kind::enter), quit},
                                   true);
  EXPECT_NE(held.find("Step 2 of 10"), std::string::npos) << held;
  EXPECT_NE(held.find("what does this step do?"), std::string::npos) << held;
  const std::string open = stepped({typed(' '), typed('>'), typed(' '), typed('>'), quit}, true);
  EXPECT_NE(open.find("Step 3 of 10"), std::string::npos) << open;
  EXPECT_NE(open.find("Right: >."), std::string::npos) << open;
  EXPECT_NE(open.find("always stacked, whatever the entry"), std::string::npos) << open;
}

// The stepper's, the quiz's and the rewrite's records are the evaluation's
// own: on many lines they end as the plain evaluation does, and each step's
// stacks before are the last step's after.
TEST(RecorderTest, RecordsAgreeWithThePlainEvaluation) {
  const char* pieces[] = {"1", "2", "3", "17", "0", "+", "-", "*", "/", "(", ")", " ", "#", "x"};
  unsigned seed = 12345;
  for (int i = 0; i < 3000; ++i) {
    std::string line;
    for (int length = 0; length < 12; ++length) {
      seed = seed * 1103515245U + 12345U;
      line += pieces[(seed >> 16) % std::size(pieces)];
    }
    g_input = line.c_str();
    evaluate_line();
    const Outcome outcome = g_outcome;
    const double result = g_result;
    reset_state();
    const Recording recording = recording_of(line);
    EXPECT_EQ(recording.outcome, outcome) << line;
    if (outcome == OUTCOME_DONE) {
      EXPECT_EQ(recording.result, result) << line;
    }
    for (std::size_t step = 1; step < recording.steps.size(); ++step) {
      EXPECT_EQ(recording.steps[step].before, recording.steps[step - 1].after) << line;
    }
  }
}

}  // namespace
}  // namespace orvane
