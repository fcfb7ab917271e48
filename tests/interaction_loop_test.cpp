// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/interaction_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/eval_state.h"
#include "fake_terminal.h"
#include "learn/trace.h"
#include "text/texts.h"

namespace orvane {
namespace {

// Short stand-ins for the texts, so that the order of events is easy to read.
Texts marked_texts() { return Texts{"BP", "[", "]", "<no #>", "</0>", "<()>", "<bad>", "<key>"}; }

std::string run(const std::string& input, bool interactive) {
  test::FakeTerminal terminal(input);
  terminal.interactive_ = interactive;
  EXPECT_TRUE(interaction_loop(terminal, marked_texts()));
  EXPECT_EQ(g_operand_top, nullptr);
  EXPECT_EQ(g_operator_top, nullptr);
  EXPECT_EQ(g_outcome, OUTCOME_PENDING);
  return terminal.output();
}

TEST(InteractionLoopTest, EveryOutcomeOnATerminal) {
  EXPECT_EQ(run("1+2*3#\n7/0#\n1+1#\n(1#\n1+/2#\n1+2\n", true),
            "BP[7.0000]<discard><key><clear>"
            "BP</0><discard><key><clear>"
            "BP[2.0000]<discard><key><clear>"
            "BP<()><discard><key><clear>"
            "BP<bad><discard><key><clear>"
            "BP<no #><discard><key><clear>"
            "BP");
}

TEST(InteractionLoopTest, ClearCommandShowsNoTextAndWaitsForNoKey) {
  EXPECT_EQ(run("#\n#1+2#\n5#\n", true), "BP<clear>BP<clear>BP[5.0000]<discard><key><clear>BP");
}

TEST(InteractionLoopTest, OffATerminalNothingIsDiscarded) {
  EXPECT_EQ(run("1#\n2#\n", false), "BP[1.0000]<key><clear>BP[2.0000]<key><clear>BP");
}

TEST(InteractionLoopTest, EmptyLineAndEmptyInput) {
  EXPECT_EQ(run("\n", false), "BP<no #><key><clear>BP");
  EXPECT_EQ(run("", false), "BP");
}

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++n;
  }
  return n;
}

// The table of a line's steps comes before its answer, the legend once per
// run, and nothing for a clear command; in the quiet form too.
TEST(InteractionLoopTest, TraceComesBeforeEachAnswer) {
  for (const bool quiet : {false, true}) {
    test::FakeTerminal terminal("1#\n#\n2#\n");
    const WorkShown work{.trace = true};
    EXPECT_TRUE(quiet ? quiet_loop(terminal, marked_texts(), work)
                      : interaction_loop(terminal, marked_texts(), work));
    const std::string& out = terminal.output();
    EXPECT_EQ(count(out, "Entry: the table's row"), 1U) << out;
    EXPECT_EQ(count(out, "Step  Operators"), 2U) << out;
    const std::size_t first = out.find("1     #                    1#");
    const std::size_t second = out.find("1     #                    2#");
    ASSERT_NE(first, std::string::npos) << out;
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_LT(first, out.find("[1.0000]"));
    EXPECT_LT(out.find("[1.0000]"), second);
    EXPECT_LT(second, out.find("[2.0000]"));
  }
}

// Given lines are read in place of the input, which is never read: on a
// terminal each is written after the prompt as if typed, and what is read
// ahead of them stays theirs when typed-ahead keys are dropped.
TEST(InteractionLoopTest, GivenLinesInPlaceOfTheInput) {
  test::FakeTerminal terminal("9#\n");
  terminal.interactive_ = true;
  EXPECT_TRUE(interaction_loop(terminal, marked_texts(), {}, std::string("1#\n2#\n")));
  EXPECT_EQ(terminal.output(),
            "BP1#\n[1.0000]<discard><key><clear>BP2#\n[2.0000]<discard><key><clear>BP");
  test::FakeTerminal quiet("9#\n");
  EXPECT_TRUE(quiet_loop(quiet, marked_texts(), {}, std::string("1#\n2+#\n")));
  EXPECT_EQ(quiet.output(), "[1.0000]<bad>");
}

// A set of exercises in the quiz: each view says which it is, each score
// comes after its line, and after the last the set's total.
TEST(InteractionLoopTest, ExercisesOfASetAndTheirTotal) {
  test::FakeTerminal terminal("");
  terminal.interactive_ = true;
  terminal.window_ = WindowSize{80, 24};
  EXPECT_TRUE(
      interaction_loop(terminal, marked_texts(), {.quiz = true}, std::string("1+2#\n3#\n")));
  const std::string& out = terminal.output();
  EXPECT_NE(out.find("; exercise 1 of 2"), std::string::npos) << out;
  EXPECT_NE(out.find("; exercise 2 of 2"), std::string::npos) << out;
  const std::size_t total = out.find("steps right: 0 of 4 in 2 exercises");
  ASSERT_NE(total, std::string::npos) << out;
  EXPECT_EQ(count(out, "in 2 exercises"), 1U) << out;
  EXPECT_LT(out.find("steps right: 0 of 1,"), total) << "the last line's own score first: " << out;
  // In a narrow window the score breaks between words.
  test::FakeTerminal narrow("");
  narrow.interactive_ = true;
  narrow.window_ = WindowSize{30, 24};
  EXPECT_TRUE(interaction_loop(narrow, marked_texts(), {.quiz = true}, std::string("1+2#\n")));
  EXPECT_NE(narrow.output().find("steps right: 0 of 3, 0\nanswered (not answered: step"),
            std::string::npos)
      << narrow.output();
}

// The plain form on a terminal never clears the screen, and in a narrow
// window its sentences break between words; the quiz's answers are typed
// lines, here the input's own after the expression.
TEST(InteractionLoopTest, PlainFormAppendsAndBreaksBetweenWords) {
  test::FakeTerminal terminal("1+2#\n>\n<\n=\n");
  terminal.interactive_ = true;
  terminal.window_ = WindowSize{30, 24};
  EXPECT_TRUE(interaction_loop(terminal, marked_texts(), {.quiz = true, .plain_form = true}));
  const std::string& out = terminal.output();
  EXPECT_EQ(out.find("<clear>"), std::string::npos) << out;
  EXPECT_NE(out.find("Step 2 of 5. Reads + at column\n2. Row +, column #: entry >.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("steps right: 3 of 3"), std::string::npos) << out;
}

// Off a terminal the legend comes before the first table only; on one, where
// the screen is cleared after each answer, before every table. A refusal has
// none, and leaves it for the next table.
TEST(InteractionLoopTest, LegendBeforeTheFirstTableOrEach) {
  for (const bool each : {false, true}) {
    test::FakeTerminal terminal("1+/2#\n1#\n2#\n");
    EXPECT_TRUE(quiet_loop(terminal, marked_texts(), {.trace = true, .legend_each_table = each}));
    const std::string& out = terminal.output();
    EXPECT_EQ(count(out, "Each row shows the stacks"), each ? 2U : 1U) << out;
    EXPECT_LT(out.find("The syntax check refuses column 3"), out.find("Each row shows")) << out;
  }
}

// On a window narrower than the line rewritten, its rows break between its
// items, never inside a value.
TEST(InteractionLoopTest, RewriteTakesTheWindowsRowsBetweenItems) {
  test::FakeTerminal terminal("1+(1-5)/(0-11)*10+(0-9)#\n");
  terminal.window_ = WindowSize{20, 24};
  const WorkShown work{.reductions = true};
  EXPECT_TRUE(quiet_loop(terminal, marked_texts(), work));
  EXPECT_NE(terminal.output().find("= 1\n+3.6363636363636367\n+(0-9)\n"), std::string::npos)
      << terminal.output();
}

// A line with full-width forms read as ASCII says so once, before what is
// shown of it: the trace, the rewrite, or the rewrite after the stepper.
TEST(InteractionLoopTest, FullWidthFormsAreSaidOnce) {
  const std::string said = "Full-width characters were read as the ASCII ones they stand for.";
  for (const bool trace_it : {false, true}) {
    for (const bool step : {false, true}) {
      test::FakeTerminal terminal("\uff11+2#\n1+2#\n");
      terminal.interactive_ = step;  // a terminal that draws views
      const WorkShown work{.trace = trace_it, .step = step, .reductions = true};
      EXPECT_TRUE(step ? interaction_loop(terminal, marked_texts(), work)
                       : quiet_loop(terminal, marked_texts(), work));
      const std::string& out = terminal.output();
      EXPECT_EQ(count(out, said), 1U) << trace_it << step << "\n" << out;
      EXPECT_LT(out.find(said), out.find("1+2\n= 3")) << out;
    }
  }
}

}  // namespace
}  // namespace orvane
