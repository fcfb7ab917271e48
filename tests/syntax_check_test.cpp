// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/syntax_check.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"

namespace orvane {
namespace {

// Runs the check alone, the way evaluate_line starts it.
bool rejected_by_check(const std::string& line) {
  // Both globals point into the buffer of `line` rather than at a copy, so the string must stay
  // alive until the check has run. The reference parameter ensures that, even for a temporary,
  // which lives until the caller's full expression ends.
  g_input = line.c_str();
  g_cursor = g_input;
  check_syntax();
  // The outcome is saved before reset_state, so the answer does not depend on what the reset
  // leaves in the shared globals.
  const bool rejected = g_outcome == OUTCOME_INVALID;
  reset_state();
  return rejected;
}

class RejectedLineTest : public ::testing::TestWithParam<std::string> {};

// The check runs alone first, then the same line goes through evaluate_line; the reset inside
// rejected_by_check keeps the two runs apart.
TEST_P(RejectedLineTest, IsRejectedAndNeverScanned) {
  const std::string& line = GetParam();
  EXPECT_TRUE(rejected_by_check(line));
  g_input = line.c_str();
  evaluate_line();
  EXPECT_EQ(g_outcome, OUTCOME_INVALID);
  // An empty operand stack and an operator stack holding just the '#' marker show that no
  // character was processed: scanning "1+/2#" would have stacked the 1 before reaching the bad
  // pair.
  EXPECT_EQ(g_operand_top, nullptr);
  ASSERT_NE(g_operator_top, nullptr);
  EXPECT_EQ(g_operator_top->op, '#');
  EXPECT_EQ(g_operator_top->next, nullptr);
  reset_state();
}

INSTANTIATE_TEST_SUITE_P(Adjacency, RejectedLineTest,
                         ::testing::Values("1+/2#", "6-*2#", "()2+1#", "2(3)#", "(1)2#", "(-1)#",
                                           "(1+)#", "1*(+2)#", "1++2#", "1+-2#", ")1#",
                                           "1+2*3-/4#"));
// The whole line is checked, also what follows the terminator.
INSTANTIATE_TEST_SUITE_P(AfterTerminator, RejectedLineTest,
                         ::testing::Values("1#2(", "5#()", "12#3+*4"));

// Passing means just that the check leaves g_outcome at something other than OUTCOME_INVALID;
// evaluate_line is not run on these lines.
class PassedLineTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PassedLineTest, IsNotRejected) { EXPECT_FALSE(rejected_by_check(GetParam())); }

// A blank, a tab or any other unclassified byte separates two neighbours.
INSTANTIATE_TEST_SUITE_P(Separated, PassedLineTest,
                         ::testing::Values("1+ *2#", "2 (3)#", "( )#", "1+\t+2#", "1+\xb3+2#",
                                           "(1) 2#"));
// Shapes no rule covers; the evaluator decides them.
INSTANTIATE_TEST_SUITE_P(Uncovered, PassedLineTest,
                         ::testing::Values("(1)(2)#", ")(#", "1)#", "(1+2#", "-5#", "1+#", "abc#",
                                           "1+2", "", "-(2)#", "(1)+(2)#", "12#34", "+1#"));

struct PairCase {
  char earlier;
  char later;
  Neighbourhood why;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PairCase. A failing case then prints as its two characters, such as "2(".
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.earlier << c.later; }

class NeighbourhoodTest : public ::testing::TestWithParam<PairCase> {};

// The pair names the rule that refuses it; the check refuses exactly the pairs
// that name one.
TEST_P(NeighbourhoodTest, NamesTheRule) {
  const PairCase& c = GetParam();
  EXPECT_EQ(neighbourhood_between(c.earlier, c.later), c.why);
  // The braces build a string of two characters; parentheses would select the constructor taking a
  // count and a character.
  EXPECT_EQ(rejected_by_check(std::string{c.earlier, c.later}), c.why != Neighbourhood::none);
}

// Order matters within a pair: '(' then ')' is refused as empty_pair, while ')' then '(' gives
// none.
INSTANTIATE_TEST_SUITE_P(Pairs, NeighbourhoodTest,
                         ::testing::Values(PairCase{'2', '(', Neighbourhood::digit_before_open},
                                           PairCase{'(', ')', Neighbourhood::empty_pair},
                                           PairCase{')', '7', Neighbourhood::close_before_digit},
                                           PairCase{'+', '/',
                                                    Neighbourhood::operator_after_operator},
                                           PairCase{'(', '-', Neighbourhood::operator_after_open},
                                           PairCase{'*', ')', Neighbourhood::operator_before_close},
                                           PairCase{'1', '+', Neighbourhood::none},
                                           PairCase{')', '(', Neighbourhood::none},
                                           PairCase{'#', '(', Neighbourhood::none},
                                           PairCase{'+', ' ', Neighbourhood::none},
                                           PairCase{'9', '9', Neighbourhood::none}));

}  // namespace
}  // namespace orvane
