// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/precedence_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/eval_state.h"
#include "engine_test_support.h"

namespace orvane {
namespace {

using test::evaluate;

struct EvalCase {
  std::string line;
  Outcome outcome;
  double value;  // compared exactly; ignored unless the outcome is OUTCOME_DONE
};

void PrintTo(const EvalCase& c, std::ostream* os) {
  *os << '"' << c.line.substr(0, 24) << (c.line.size() > 24 ? "...\"" : "\"");
}

class EvaluationTest : public ::testing::TestWithParam<EvalCase> {};

TEST_P(EvaluationTest, OutcomeAndValue) {
  const EvalCase& c = GetParam();
  const test::Verdict verdict = evaluate(c.line);
  EXPECT_EQ(verdict.outcome, c.outcome);
  if (c.outcome == OUTCOME_DONE) {
    EXPECT_EQ(verdict.value, c.value);
  }
}

constexpr double none = 0.0;

INSTANTIATE_TEST_SUITE_P(
    Precedence, EvaluationTest,
    ::testing::Values(
        EvalCase{"1+2*3#", OUTCOME_DONE, 7}, EvalCase{"(1+2)*3#", OUTCOME_DONE, 9},
        EvalCase{"2*(3+4)*5#", OUTCOME_DONE, 70}, EvalCase{"((2))#", OUTCOME_DONE, 2},
        EvalCase{"5-2+1#", OUTCOME_DONE, 4}, EvalCase{"8/2*2#", OUTCOME_DONE, 8},
        EvalCase{"10-2-3#", OUTCOME_DONE, 5}, EvalCase{"100/10/2#", OUTCOME_DONE, 5},
        EvalCase{"9-4-3-2#", OUTCOME_DONE, 0}, EvalCase{"2*3/4*5#", OUTCOME_DONE, 7.5},
        EvalCase{"3*(4-2)/(1+1)#", OUTCOME_DONE, 3}, EvalCase{"4/2*0#", OUTCOME_DONE, 0},
        EvalCase{"0/5#", OUTCOME_DONE, 0}, EvalCase{"1/3#", OUTCOME_DONE, 1.0 / 3.0},
        EvalCase{"6-8/4/2+1#", OUTCOME_DONE, 6}, EvalCase{"2-3*4#", OUTCOME_DONE, -10},
        EvalCase{"1 + 2 #", OUTCOME_DONE, 3}, EvalCase{"x1\xb3+y2#", OUTCOME_DONE, 3},
        EvalCase{"12#34", OUTCOME_DONE, 12}, EvalCase{"12#)", OUTCOME_DONE, 12}));

// An additive operator arriving over "+" is stacked, so sums group to the
// right; likewise a product over "*". Left to right, 1/10+2/10+3/10 would
// round to a different double.
INSTANTIATE_TEST_SUITE_P(
    Grouping, EvaluationTest,
    ::testing::Values(EvalCase{"1/10+2/10+3/10#", OUTCOME_DONE, 1.0 / 10 + (2.0 / 10 + 3.0 / 10)},
                      EvalCase{"1/3*3*7/10#", OUTCOME_DONE, 1.0 / 3 * (3 * (7.0 / 10))},
                      EvalCase{"2*3/4#", OUTCOME_DONE, 2 * (3.0 / 4)}));

INSTANTIATE_TEST_SUITE_P(
    Literals, EvaluationTest,
    ::testing::Values(EvalCase{"007#", OUTCOME_DONE, 7},
                      EvalCase{"2147483647#", OUTCOME_DONE, 2147483647.0},
                      EvalCase{"2147483648#", OUTCOME_DONE, 2147483648.0},
                      EvalCase{"4294967296#", OUTCOME_DONE, 4294967296.0},
                      EvalCase{"123456789012345678901234567890#", OUTCOME_DONE,
                               123456789012345678901234567890.0},
                      // Exactly halfway between two doubles: ties go to even.
                      EvalCase{"9007199254740993#", OUTCOME_DONE, 9007199254740992.0},
                      EvalCase{std::string(200, '9') + "#", OUTCOME_DONE, 1e200},
                      EvalCase{"2147483647*2147483647#", OUTCOME_DONE, 4611686014132420609.0}));

INSTANTIATE_TEST_SUITE_P(
    Errors, EvaluationTest,
    ::testing::Values(
        EvalCase{"7/0#", OUTCOME_DIVIDE_BY_ZERO, none},
        EvalCase{"1/(2-2)#", OUTCOME_DIVIDE_BY_ZERO, none},
        EvalCase{"0/0#", OUTCOME_DIVIDE_BY_ZERO, none},
        EvalCase{"1/(0*(0-1))#", OUTCOME_DIVIDE_BY_ZERO, none},  // -0.0 is zero
        EvalCase{"1+2", OUTCOME_PENDING, none}, EvalCase{"", OUTCOME_PENDING, none},
        EvalCase{"(1+2)*3", OUTCOME_PENDING, none}, EvalCase{"(1+2#", OUTCOME_UNBALANCED, none},
        EvalCase{"((1)#", OUTCOME_UNBALANCED, none}, EvalCase{"1+2)#", OUTCOME_UNBALANCED, none},
        EvalCase{"1)#", OUTCOME_UNBALANCED, none}, EvalCase{"1))#", OUTCOME_UNBALANCED, none},
        EvalCase{"(1+2))*3#", OUTCOME_UNBALANCED, none}, EvalCase{")(#", OUTCOME_UNBALANCED, none},
        EvalCase{"1+2)*(3#", OUTCOME_UNBALANCED, none},
        // The division is reduced, and refused, before ")" meets "#".
        EvalCase{"1/0)#", OUTCOME_DIVIDE_BY_ZERO, none}));

// Every operator needs two operands, and a finished line exactly one value.
INSTANTIATE_TEST_SUITE_P(
    OperandCount, EvaluationTest,
    ::testing::Values(
        EvalCase{"3.14#", OUTCOME_INVALID, none}, EvalCase{"1 2#", OUTCOME_INVALID, none},
        EvalCase{"(1)(2)#", OUTCOME_INVALID, none}, EvalCase{"-5#", OUTCOME_INVALID, none},
        EvalCase{"+#", OUTCOME_INVALID, none}, EvalCase{"1+#", OUTCOME_INVALID, none},
        EvalCase{"1+ +2#", OUTCOME_INVALID, none}, EvalCase{"abc#", OUTCOME_INVALID, none},
        EvalCase{" #", OUTCOME_INVALID, none}, EvalCase{"( )#", OUTCOME_INVALID, none},
        EvalCase{"#", OUTCOME_INVALID, none}, EvalCase{"(1)-(2) 3#", OUTCOME_INVALID, none},
        // The first verdict wins: the division is refused before the count.
        EvalCase{"1 2/0#", OUTCOME_DIVIDE_BY_ZERO, none},
        EvalCase{"1 (2#", OUTCOME_UNBALANCED, none}));

// 1/49*49-1 is -2^-53 in doubles; dividing by it 21 times overflows.
std::string repeated(const std::string& head, int times) {
  std::string line = head;
  for (int i = 0; i < times; ++i) line += "/(1/49*49-1)";
  return line + "#";
}

TEST(NonFiniteTest, OverflowAndInvalidOperationsGiveIeeeValues) {
  const std::string overflow = repeated("1", 21);
  ASSERT_EQ(overflow.size(), 254U);
  const test::Verdict minus_inf = evaluate(overflow);
  EXPECT_EQ(minus_inf.outcome, OUTCOME_DONE);
  EXPECT_EQ(minus_inf.value, -std::numeric_limits<double>::infinity());

  const test::Verdict nan = evaluate(repeated("0*1", 20));
  EXPECT_EQ(nan.outcome, OUTCOME_DONE);
  EXPECT_TRUE(std::isnan(nan.value));
}

TEST(LiteralTest, ReadLiteralLeavesTheCursorOnTheLastDigit) {
  const char line[] = "0123+4";
  EXPECT_EQ(read_literal(line + 1), 123.0);
  EXPECT_EQ(g_cursor, line + 3);
}

TEST(ResetTest, EveryLineStartsFromTheResetState) {
  // Leftovers of each line are removed by the reset.
  for (const char* line : {"1 2#", "7/0#", "(1+2#", "1+2", "1+/2#", "1)#", "1+2*3#"}) {
    g_input = line;
    evaluate_line();
    reset_state();
    EXPECT_EQ(g_operand_top, nullptr) << line;
    EXPECT_EQ(g_operator_top, nullptr) << line;
    EXPECT_EQ(g_outcome, OUTCOME_PENDING) << line;
  }
  EXPECT_EQ(evaluate("7/0#").outcome, OUTCOME_DIVIDE_BY_ZERO);
  const test::Verdict next = evaluate("1+1#");
  EXPECT_EQ(next.outcome, OUTCOME_DONE);
  EXPECT_EQ(next.value, 2.0);
}

TEST(ResultTest, OnlyDoneWritesTheResult) {
  EXPECT_EQ(evaluate("5*5#").value, 25.0);
  evaluate("7/0#");
  evaluate("1+2");
  EXPECT_EQ(g_result, 25.0);
}

}  // namespace
}  // namespace orvane
