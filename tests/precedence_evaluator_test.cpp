// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/precedence_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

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

// Records what the evaluator tells its observer, one text a step: the action,
// then the character read over the top with their entry, the operation, the
// value.
class RecordingObserver final : public StepObserver {
 public:
  void refused(const char* at, Neighbourhood why) override {
    refused_at = at - g_input;
    refused_why = why;
  }
  void step_begins() override { ++begun; }
  void step_taken(const Step& step) override {
    std::string text = std::to_string(static_cast<int>(step.action));
    if (step.incoming != '\0') text += std::string(" ") + step.incoming + step.top + step.entry;
    if (step.op != '\0') text += std::string(" ") + step.op;
    if (step.action == Step::Action::literal || step.action == Step::Action::apply ||
        step.action == Step::Action::result) {
      text += " =" + std::to_string(static_cast<int>(step.value));
    }
    if (step.action == Step::Action::values_at_end) text += " n" + std::to_string(step.count);
    steps.push_back(text);
  }

  std::vector<std::string> steps;
  int begun = 0;
  std::ptrdiff_t refused_at = -1;
  Neighbourhood refused_why = Neighbourhood::none;
};

struct ObservedCase {
  std::string line;
  std::vector<std::string> steps;
};

void PrintTo(const ObservedCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class ObservedEvaluationTest : public ::testing::TestWithParam<ObservedCase> {};

// Every step is told, begun before it is taken, and the observed evaluation
// ends as the plain one does.
TEST_P(ObservedEvaluationTest, TellsEveryStep) {
  const ObservedCase& c = GetParam();
  const test::Verdict plain = evaluate(c.line);
  RecordingObserver observer;
  g_input = c.line.c_str();
  evaluate_line(observer);
  EXPECT_EQ(g_outcome, plain.outcome);
  if (plain.outcome == OUTCOME_DONE) {
    EXPECT_EQ(g_result, plain.value);
  }
  reset_state();
  EXPECT_EQ(observer.steps, c.steps);
  EXPECT_EQ(observer.begun, static_cast<int>(c.steps.size()));
  EXPECT_EQ(observer.refused_at, -1);
}

// The actions, by number: 0 literal, 1 stack, 2 stack_open, 3 remove_pair,
// 4 apply, 5 result, 6 divide_by_zero, 7 missing_operands, 8 open_at_end,
// 9 unmatched_close, 10 values_at_end, 11 no_terminator.
INSTANTIATE_TEST_SUITE_P(
    Steps, ObservedEvaluationTest,
    ::testing::Values(ObservedCase{"3*(7-2)#",
                                   {"0 =3", "1 *#>", "2 (*<", "0 =7", "1 -(>", "0 =2", "4 )-< - =5",
                                    "3 )(=", "4 #*< * =15", "5 ##= =15"}},
                      // The second "+" is stacked over the first; the second "-" reduces the first.
                      ObservedCase{"1+2+3#",
                                   {"0 =1", "1 +#>", "0 =2", "1 ++>", "0 =3", "4 #+< + =5",
                                    "4 #+< + =6", "5 ##= =6"}},
                      ObservedCase{"1-2-3#",
                                   {"0 =1", "1 -#>", "0 =2", "4 --< - =-1", "1 -#>", "0 =3",
                                    "4 #-< - =-4", "5 ##= =-4"}},
                      ObservedCase{"7/0#", {"0 =7", "1 /#>", "0 =0", "6 #/< /"}},
                      ObservedCase{"(1#", {"2 (#<", "0 =1", "8 #(<"}},
                      ObservedCase{"1)#", {"0 =1", "1 )#>", "9 #)E"}},
                      ObservedCase{"1+2", {"0 =1", "1 +#>", "0 =2", "11"}},
                      ObservedCase{"", {"11"}}, ObservedCase{"-5#", {"1 -#>", "0 =5", "7 #-< -"}},
                      ObservedCase{"3.14#", {"0 =3", "0 =14", "10 ##= n2"}},
                      ObservedCase{"abc#", {"10 ##= n0"}}));

// A refused line is never scanned: the observer learns where and why.
TEST(ObservedEvaluationTest, RefusalIsToldWithItsPlace) {
  for (const auto& [line, at, why] :
       {std::tuple{"1+/2#", 2, Neighbourhood::operator_after_operator},
        std::tuple{"1#2(", 3, Neighbourhood::digit_before_open},
        std::tuple{"(1+)#", 3, Neighbourhood::operator_before_close}}) {
    RecordingObserver observer;
    g_input = line;
    evaluate_line(observer);
    EXPECT_EQ(g_outcome, OUTCOME_INVALID) << line;
    reset_state();
    EXPECT_EQ(observer.refused_at, at) << line;
    EXPECT_EQ(observer.refused_why, why) << line;
    EXPECT_TRUE(observer.steps.empty()) << line;
  }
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
