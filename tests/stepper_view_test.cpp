// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/stepper_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "learn/action_meaning.h"
#include "recording_test_support.h"
#include "text/display_width.h"

namespace orvane {
namespace {

const TraceStyle style{"~", AmbiguousWidth::narrow};

using test::recording_of;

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

std::size_t width_of(const ViewLine& line) {
  std::size_t width = 0;
  for (const Segment& segment : line) width += display_width(segment.text, style.ambiguous);
  return width;
}

// Returns the row `piece` is on, or -1.
int row_of(const std::vector<std::string>& lines, const std::string& piece) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find(piece) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

bool has(const std::vector<std::string>& lines, const std::string& piece) {
  return row_of(lines, piece) >= 0;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The view of a step: the character read marked, the stacks after it, the
// table's cell of incoming over top lit, why, and the line as it now stands.
TEST(StepperViewTest, StepOfALine) {
  const Recording recording = recording_of("3*(7-2)#");
  StepperState state;
  state.step = 6;  // ")" over "-": apply 7-2=5
  const std::vector<std::string> view = text_of(stepper_view(recording, state, {80, 24}, style));
  EXPECT_EQ(view[0], "Step 7 of 10, after the step");
  EXPECT_EQ(view[1], "Line: 3*(7-2[)]#");
  EXPECT_TRUE(has(view, " )  < [ < ] <  <  =  >  >")) << "the row of ), its cell under - lit";
  EXPECT_TRUE(has(view, "    +  -  *  /  (  )  #")) << "the columns: the top of the stack";
  EXPECT_TRUE(has(view, "Action: apply 7-2=5"));
  EXPECT_TRUE(has(view, "row ), column -: < — reduce first: 7-2"));
  EXPECT_TRUE(has(view, "Now: 3*(5)")) << "the pair is removed by the next step, not yet";
}

struct WindowCase {
  const char* line;
  std::size_t step;
  WindowSize window;
  std::vector<std::string> shown;  // pieces the view must show
};

// A line of a set says which exercise it is, after the step where the row
// holds both, and the step alone where it does not; the end view too.
TEST(StepperViewTest, ExerciseOfASet) {
  const Recording recording = recording_of("3*(7-2)#");
  StepperState state;
  state.exercise = "exercise 2 of 5";
  const struct {
    std::size_t columns;
    const char* heading;
  } cases[] = {{80, "Step 1 of 10, after the step; exercise 2 of 5"},
               {40, "Step 1 of 10; exercise 2 of 5"},
               {20, "Step 1 of 10"}};
  for (const auto& c : cases) {
    EXPECT_EQ(text_of(stepper_view(recording, state, {c.columns, 24}, style)).front(), c.heading)
        << c.columns;
  }
  state.at_end = true;
  EXPECT_EQ(text_of(stepper_view(recording, state, {80, 24}, style)).front(),
            "The end: 10 steps; exercise 2 of 5");
}

// In any window the view has no more rows than the window, none wider than
// it, and by priority what fits: the step and the line, the stacks, the
// action, the table, the line as it now stands, the keys.
TEST(StepperViewTest, SmallWindowsKeepWhatMattersMost) {
  const std::string tall = "1+(2+(3+(4+(5+(6+(7+(8+9)))))))#";
  const WindowCase cases[] = {
      {"3*(7-2)#",
       6,
       {80, 24},
       {"Step 7", "Line:", "Operands", "Action:", "row: incoming", "Now:", "Keys:"}},
      {"3*(7-2)#",
       6,
       {60, 20},
       {"Step 7", "Line:", "Operands", "Action:", "row: incoming", "Now:", "Keys:"}},
      {"3*(7-2)#",
       6,
       {40, 24},
       {"Step 7", "Line:", "Operands", "Action:", "row: incoming", "Keys:"}},
      {"3*(7-2)#", 6, {40, 15}, {"Step 7", "Line:", "Operands", "Action:"}},
      {"3*(7-2)#", 6, {40, 12}, {"Step 7", "Line:", "Operands", "Action:"}},
      {"3*(7-2)#", 6, {30, 12}, {"Step 7", "Line:", "Operands", "Action:"}},
      {"3*(7-2)#", 2, {20, 8}, {"Step 3", "Line:", "Operators", "Action:"}},
      {tall.c_str(), 23, {80, 24}, {"Step 24", "Operands", "Action:", "row: incoming"}},
      {tall.c_str(), 23, {80, 12}, {"Step 24", "Operands", "Action:", "more below"}},
  };
  for (const WindowCase& c : cases) {
    const Recording recording = recording_of(c.line);
    StepperState state;
    state.step = c.step;
    const std::vector<ViewLine> view = stepper_view(recording, state, c.window, style);
    const std::vector<std::string> text = text_of(view);
    const std::string where = std::string(c.line) + " at " + std::to_string(c.window.columns) +
                              "x" + std::to_string(c.window.lines) + "\n" + joined(text);
    EXPECT_LE(view.size(), c.window.lines) << where;
    for (const ViewLine& line : view) EXPECT_LE(width_of(line), c.window.columns) << where;
    for (const std::string& piece : c.shown) EXPECT_TRUE(has(text, piece)) << piece << where;
    EXPECT_EQ(text[0].rfind("Step ", 0), 0U) << "nothing scrolls off the top" << where;
  }
}

// A stack taller than its room shows its top and, on a row of its own, in
// words, how many lie below; the columns stay apart.
TEST(StepperViewTest, TallStacksCountWhatLiesBelow) {
  const Recording recording = recording_of("1+(2+(3+(4+(5+(6+(7+(8+9)))))))#");
  StepperState state;
  state.step = 23;  // 9 read: 16 operators and 9 values stacked
  const std::vector<std::string> view = text_of(stepper_view(recording, state, {80, 12}, style));
  const int more = row_of(view, "more below");
  ASSERT_GE(more, 0) << joined(view);
  const std::string& row = view[static_cast<std::size_t>(more)];
  EXPECT_EQ(row.rfind("13 more below", 0), 0U) << "the operators' count, first in its row: " << row;
  EXPECT_NE(row.find("  6 more below"), std::string::npos) << "the values' count apart: " << row;
  EXPECT_EQ(view[static_cast<std::size_t>(more) + 1].rfind("Operators", 0), 0U)
      << "the names under it";
}

// A line wider than its room shows the pieces around the character read,
// "…" (here "~") on each side that is cut, and never a literal in part.
TEST(StepperViewTest, LongLinesAreCutWholeAndMarked) {
  std::string line = "100+200*300-400/500+(600-700)*(800+900)-(1000+2000)";
  line += "*(3000-2500)/(4000+5000)-6000#";
  ASSERT_EQ(line.size(), 81U);
  const Recording recording = recording_of(line);
  StepperState state;
  const std::vector<std::string> first = text_of(stepper_view(recording, state, {40, 24}, style));
  EXPECT_EQ(first[1].rfind("Line: [1]00+200*", 0), 0U) << first[1];
  EXPECT_EQ(first[1].back(), '~') << first[1];
  state.step = recording.steps.size() - 1;
  const std::vector<std::string> last = text_of(stepper_view(recording, state, {80, 24}, style));
  EXPECT_EQ(last[1].rfind("Line: ~", 0), 0U) << last[1];
  EXPECT_NE(last[1].find("-6000[#]"), std::string::npos) << last[1];
  EXPECT_EQ(last[1].find("~0"), std::string::npos) << "no literal cut: " << last[1];
  std::set<std::string> literals;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t end = line.find_first_not_of("0123456789", at);
    if (end > at) literals.insert(line.substr(at, end - at));
    at = end + 1;
  }
  for (std::size_t columns = 12; columns <= 90; ++columns) {
    for (const std::size_t step : {std::size_t{0}, std::size_t{30}, recording.steps.size() - 1}) {
      state.step = step;
      const std::vector<ViewLine> view = stepper_view(recording, state, {columns, 30}, style);
      std::string shown;
      for (const Segment& segment : view[1]) shown += segment.text;
      EXPECT_LE(width_of(view[1]), columns) << shown;
      // Every run of digits shown is one of the line's literals, whole.
      const std::string digits = "0123456789";
      for (std::size_t at = shown.find_first_of(digits); at != std::string::npos;) {
        const std::size_t end = shown.find_first_not_of(digits, at);
        const std::string literal = shown.substr(at, end - at);
        EXPECT_TRUE(literals.contains(literal)) << literal << " in " << shown;
        at = end == std::string::npos ? end : shown.find_first_of(digits, end);
      }
    }
  }
}

TEST(StepperViewTest, ValuesAreWholeOrNotShown) {
  const Recording recording = recording_of("2147483647*2147483647*2147483647#");
  StepperState state;
  state.step = recording.steps.size() - 2;  // the last product on the stack
  for (const std::size_t columns :
       {std::size_t{80}, std::size_t{40}, std::size_t{21}, std::size_t{20}}) {
    const std::vector<std::string> view =
        text_of(stepper_view(recording, state, {columns, 24}, style));
    const int names = row_of(view, "Operators");
    ASSERT_GT(names, 2) << joined(view);
    // The stacks' cells, left of the table and its note where they stand
    // beside them.
    std::size_t table_left = std::string::npos;
    for (int row = 0; row < names; ++row) {
      table_left = std::min(table_left, view[static_cast<std::size_t>(row)].find("row: incoming"));
    }
    int whole = 0;
    for (std::size_t row = 2; row < static_cast<std::size_t>(names); ++row) {
      const std::string cell = view[row].substr(0, table_left);
      if (cell.find("9.903520300447984e+27") != std::string::npos) {
        ++whole;
      } else {
        EXPECT_EQ(cell.find_first_of("0123456789"), std::string::npos)
            << "no digit of a cut value: " << columns << "\n"
            << joined(view);
      }
    }
    if (columns >= 40) {
      EXPECT_EQ(whole, 1) << columns << "\n" << joined(view);
    }
  }
}

// The rows of the quiz keep their places between the question and its
// answer, and between steps with a rule and without.
TEST(StepperViewTest, RowsKeepTheirPlaces) {
  const Recording recording = recording_of("3*(7-2)#");
  StepperState state;
  state.quiz = true;
  std::vector<int> rows;
  for (const std::size_t step : {std::size_t{1}, std::size_t{2}, std::size_t{6}}) {
    state.step = step;
    for (const bool asking : {true, false}) {
      state.asking = asking;
      state.answer = asking      ? std::nullopt
                     : step == 2 ? std::optional<char>('<')
                                 : right_answer(recording.steps[step].step);
      const std::vector<std::string> view =
          text_of(stepper_view(recording, state, {80, 24}, style));
      rows.push_back(row_of(view, "Operators"));
      rows.push_back(row_of(view, "Now:"));
      rows.push_back(row_of(view, "Keys:"));
      if (!asking) {
        EXPECT_TRUE(has(view, step == 2 ? "Not <: the answer is >." : "Correct.")) << step;
      }
    }
  }
  for (std::size_t i = 3; i < rows.size(); ++i) EXPECT_EQ(rows[i], rows[i % 3]) << i;
}

// A skipped character is named in the next step's action, an escape for a
// byte outside printable ASCII.
TEST(StepperViewTest, SkippedCharactersAreNamed) {
  const struct {
    const char* line;
    std::size_t step;
    const char* action;
  } cases[] = {{"3$4#", 1, "Action: push the literal 4; skipped $"},
               {"2*\xe4\xb8\xad"
                "3#",
                2, "Action: push the literal 3; skipped \\xe4\\xb8\\xad"},
               {"1 + 2#", 1, "Action: push +"}};
  for (const auto& c : cases) {
    StepperState state;
    state.step = c.step;
    const std::vector<std::string> view =
        text_of(stepper_view(recording_of(c.line), state, {80, 24}, style));
    EXPECT_TRUE(has(view, c.action)) << c.line << "\n" << joined(view);
  }
}

// The table stands where it stood at every step, whatever the values beside
// it: its headings and the lit cell in the same columns.
TEST(StepperViewTest, TheTableNeverMoves) {
  const Recording recording = recording_of("(18)*69-29/(56)-41-2147483648#");
  StepperState state;
  std::size_t heading_at = std::string::npos;
  for (state.step = 0; state.step < recording.steps.size(); ++state.step) {
    const std::vector<std::string> view = text_of(stepper_view(recording, state, {169, 18}, style));
    const int row = row_of(view, "+  -  *  /  (  )  #");
    ASSERT_GE(row, 0) << joined(view);
    const std::size_t at = view[static_cast<std::size_t>(row)].find("+  -  *  /  (  )  #");
    if (heading_at == std::string::npos) heading_at = at;
    EXPECT_EQ(at, heading_at) << "step " << state.step + 1 << "\n" << joined(view);
    if (state.step + 2 == recording.steps.size()) {
      EXPECT_TRUE(has(view, " -2147482447.517857 ")) << "the column grew for it\n" << joined(view);
    }
  }
}

// While the quiz asks a step, the stacks are as the step finds them: the
// answer is not given away, and the marker is there at the first step.
TEST(StepperViewTest, AQuestionShowsTheStacksBeforeTheStep) {
  StepperState state;
  state.quiz = true;
  state.asking = true;
  state.step = 1;  // "*" over "#"
  const std::vector<std::string> asked =
      text_of(stepper_view(recording_of("3*(7-2)#"), state, {80, 24}, style));
  const auto stacked = [](const std::vector<std::string>& view, const std::string& top) {
    return std::any_of(view.begin(), view.end(),
                       [&](const std::string& line) { return line.starts_with(top); });
  };
  EXPECT_FALSE(stacked(asked, "    *")) << "the * not yet stacked\n" << joined(asked);
  EXPECT_TRUE(stacked(asked, "    #         3")) << joined(asked);
  state.step = 0;  // "+" over "#"
  const std::vector<std::string> first =
      text_of(stepper_view(recording_of("+1#"), state, {80, 24}, style));
  EXPECT_TRUE(stacked(first, "    #")) << "the marker before the first step\n" << joined(first);
  EXPECT_TRUE(has(first, "+ over #: what does this step do?")) << joined(first);
}

// A verdict shows the stacks and the line as the step found them.
TEST(StepperViewTest, VerdictsShowWhatTheStepFound) {
  const Recording recording = recording_of("2*7/0+1#");
  StepperState state;
  state.step = recording.steps.size() - 1;
  const std::vector<std::string> view = text_of(stepper_view(recording, state, {80, 24}, style));
  EXPECT_TRUE(has(view, "as the step finds the stacks")) << joined(view);
  EXPECT_TRUE(has(view, "Now: 2*7/0+1")) << joined(view);
  EXPECT_TRUE(has(view, "    /         0")) << "the divisor still on the stack\n" << joined(view);
}

}  // namespace
}  // namespace orvane
