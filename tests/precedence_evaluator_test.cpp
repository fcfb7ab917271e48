// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/precedence_evaluator.h"

#include <gtest/gtest.h>

#include <charconv>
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

// One line and the verdict expected of it; the same fixture serves every suite up to the operand
// counts.
struct EvalCase {
  std::string line;
  Outcome outcome;
  double value;  // compared exactly; ignored unless the outcome is OUTCOME_DONE
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter.
// The cut at 24 characters keeps the 200-digit literal from flooding a failure message.
void PrintTo(const EvalCase& c, std::ostream* os) {
  *os << '"' << c.line.substr(0, 24) << (c.line.size() > 24 ? "...\"" : "\"");
}

class EvaluationTest : public ::testing::TestWithParam<EvalCase> {};

TEST_P(EvaluationTest, OutcomeAndValue) {
  const EvalCase& c = GetParam();
  const test::Verdict verdict = evaluate(c.line);
  EXPECT_EQ(verdict.outcome, c.outcome);
  // The value is checked only for a finished line, because other outcomes do not write a result.
  if (c.outcome == OUTCOME_DONE) {
    EXPECT_EQ(verdict.value, c.value);
  }
}

// Fills the value field of cases whose outcome is not OUTCOME_DONE; the test does not compare it.
constexpr double none = 0.0;

// Products bind tighter than sums, and an operator after "-" or "/" reduces it first: 6-8/4/2+1
// goes 8/4=2, 2/2=1, 6-1=5, 5+1=6. Blanks, letters and the byte 0xb3 are passed over, and whatever
// follows the first "#" does not change the value.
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

// Literals are doubles, so values beyond 32 bits neither wrap nor saturate. The long ones must
// come out as the nearest double, the same one the C++ compiler picks for the expected constant;
// 200 nines therefore equal 1e200.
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

// A line without "#" stays pending even when a parenthesis is open, since only the marker can
// settle it. Balance is about order as well as number: 1+2)*(3# has one of each parenthesis and is
// still unbalanced. 0/0 is refused like any other zero divisor instead of giving NaN.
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
  // Each round appends 12 characters, and the divisions group to the left because "/" arriving
  // over "/" reduces first. The quotient is thus multiplied by -2^53 each time, and its sign
  // depends on whether `times` is odd or even.
  std::string line = head;
  for (int i = 0; i < times; ++i) line += "/(1/49*49-1)";
  return line + "#";
}

TEST(NonFiniteTest, OverflowAndInvalidOperationsGiveIeeeValues) {
  const std::string overflow = repeated("1", 21);
  // One digit, 21 divisors of 12 characters and the marker make 1+252+1 = 254; a change to the
  // divisor or the count shows up here first.
  ASSERT_EQ(overflow.size(), 254U);
  const test::Verdict minus_inf = evaluate(overflow);
  EXPECT_EQ(minus_inf.outcome, OUTCOME_DONE);
  // Since 21 is odd, the value would be -2^1113, which is past the double range of just under
  // 2^1024, so it becomes minus infinity. The line still counts as done.
  EXPECT_EQ(minus_inf.value, -std::numeric_limits<double>::infinity());

  // "/" over "*" is stacked, so the divisions come before the product. Twenty of them give 2^1060,
  // which overflows to plus infinity, and 0 times infinity is NaN.
  const test::Verdict nan = evaluate(repeated("0*1", 20));
  EXPECT_EQ(nan.outcome, OUTCOME_DONE);
  // NaN is unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(nan.value));
}

TEST(LiteralTest, ReadLiteralLeavesTheCursorOnTheLastDigit) {
  // Reading starts at the pointer given, here the "1" at index 1, and leaves the cursor on the "3"
  // at index 3, not on the "+" after it.
  const char line[] = "0123+4";
  EXPECT_EQ(read_literal(line + 1), 123.0);
  EXPECT_EQ(g_cursor, line + 3);
}

// Returns the shortest text that reads back as `value`.
std::string exact(double value) {
  // The shortest form that reads back as the same double takes at most 24 characters, so 32 are
  // enough. std::to_chars writes no terminating zero, so the string is built from the range up to
  // the returned end.
  char text[32];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

// Records what the evaluator tells its observer, one text a step: the
// action's name, the character read over the top with their entry, the
// operation or the value, where the step read, and the stacks after it as the
// state's views show them, bottom to top.
class RecordingObserver final : public StepObserver {
 public:
  // Keeps the place as an offset into the evaluated line, so that it can be compared after the
  // evaluation without holding a pointer.
  void refused(const char* at, Neighbourhood why) override {
    refused_at = at - evaluated_line();
    refused_why = why;
  }
  void scan_begins() override { began_with = stacks(); }
  void step(const Step& step) override {
    // Indexed by the numeric value of Step::Action, so the names must stay in the order of its
    // enumerators; an action added in the middle would shift every later name.
    static constexpr const char* names[] = {
        "literal",     "stack",           "stack_open",     "remove_pair",
        "apply",       "result",          "divide_by_zero", "missing_operands",
        "open_at_end", "unmatched_close", "values_at_end",  "no_terminator"};
    std::string text = names[static_cast<int>(step.action)];
    // A step that consults no entry, such as a literal, has '\0' here and skips this part.
    // Otherwise "*#>" reads as: * arrives over #, and the entry is >.
    if (step.incoming != '\0') text += std::string(" ") + step.incoming + step.top + step.entry;
    const Operation& done = step.operation;
    if (done.op != '\0') text += " " + exact(done.left) + done.op + exact(done.right);
    // Only an applied operation has a value to show; a refused one stops at its operands, as in
    // "7/0".
    if (step.action == Step::Action::apply) text += "=" + exact(done.value);
    if (step.action == Step::Action::literal || step.action == Step::Action::result) {
      text += " " + exact(step.value);
    }
    if (step.action == Step::Action::values_at_end) text += " n" + std::to_string(step.count);
    // The position and the stacks are read from the live state, not from the step, so they show
    // what the step left behind.
    text += " @" + std::to_string(scan_position() - evaluated_line()) + " " + stacks();
    steps.push_back(text);
  }

  std::vector<std::string> steps;
  std::string began_with;
  // No real offset is negative, so -1 means that no refusal was reported.
  std::ptrdiff_t refused_at = -1;
  Neighbourhood refused_why = Neighbourhood::none;

 private:
  // Operators are joined without blanks and each operand is preceded by one, so the state before
  // the first step reads "# |".
  static std::string stacks() {
    std::string text;
    operators_view().for_each([&text](char op) { text += op; });
    text += " |";
    operands_view().for_each([&text](double value) { text += " " + exact(value); });
    return text;
  }
};

struct ObservedCase {
  std::string line;
  std::vector<std::string> steps;
};

void PrintTo(const ObservedCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class ObservedEvaluationTest : public ::testing::TestWithParam<ObservedCase> {};

// Every step is told once it is taken, and the observed evaluation ends as
// the plain one does.
TEST_P(ObservedEvaluationTest, TellsEveryStep) {
  const ObservedCase& c = GetParam();
  // The plain evaluation runs first and its verdict is kept by value, because both evaluations
  // work on the same global state.
  const test::Verdict plain = evaluate(c.line);
  RecordingObserver observer;
  g_input = c.line.c_str();
  evaluate_line(observer);
  // Outcome and result must be read before reset_state(), which sets the outcome back to pending.
  EXPECT_EQ(g_outcome, plain.outcome);
  if (plain.outcome == OUTCOME_DONE) {
    EXPECT_EQ(g_result, plain.value);
  }
  reset_state();
  // The marker is already on the operator stack when the scan begins, before any character is
  // read.
  EXPECT_EQ(observer.began_with, "# |");
  EXPECT_EQ(observer.steps, c.steps);
  EXPECT_EQ(observer.refused_at, -1);
}

// One character can cause several steps at the same position: the ")" at offset 6 first applies
// 7-2 and then removes the pair. An unmatched ")" is stacked and found only when the next operator
// meets it. In -5# the reduction finds one operand, leaves the 5 on its stack and reports "0-0",
// which are unfilled operands rather than values of the line.
INSTANTIATE_TEST_SUITE_P(
    Steps, ObservedEvaluationTest,
    ::testing::Values(
        ObservedCase{
            "3*(7-2)#",
            {"literal 3 @0 # | 3", "stack *#> @1 #* | 3", "stack_open (*< @2 #*( | 3",
             "literal 7 @3 #*( | 3 7", "stack -(> @4 #*(- | 3 7", "literal 2 @5 #*(- | 3 7 2",
             "apply )-< 7-2=5 @6 #*( | 3 5", "remove_pair )(= @6 #* | 3 5",
             "apply #*< 3*5=15 @7 # | 15", "result ##= 15 @7 # | 15"}},
        // The second "+" is stacked over the first; the second "-" reduces the first.
        ObservedCase{
            "1+2+3#",
            {"literal 1 @0 # | 1", "stack +#> @1 #+ | 1", "literal 2 @2 #+ | 1 2",
             "stack ++> @3 #++ | 1 2", "literal 3 @4 #++ | 1 2 3", "apply #+< 2+3=5 @5 #+ | 1 5",
             "apply #+< 1+5=6 @5 # | 6", "result ##= 6 @5 # | 6"}},
        ObservedCase{
            "1-2-3#",
            {"literal 1 @0 # | 1", "stack -#> @1 #- | 1", "literal 2 @2 #- | 1 2",
             "apply --< 1-2=-1 @3 # | -1", "stack -#> @3 #- | -1", "literal 3 @4 #- | -1 3",
             "apply #-< -1-3=-4 @5 # | -4", "result ##= -4 @5 # | -4"}},
        // Values are exact: a fraction is not rounded on its way to the observer.
        ObservedCase{
            "1/3 + 2#",
            {"literal 1 @0 # | 1", "stack /#> @1 #/ | 1", "literal 3 @2 #/ | 1 3",
             "apply +/< 1/3=0.3333333333333333 @4 # | 0.3333333333333333",
             "stack +#> @4 #+ | 0.3333333333333333", "literal 2 @6 #+ | 0.3333333333333333 2",
             "apply #+< 0.3333333333333333+2=2.3333333333333335 @7 # | 2.3333333333333335",
             "result ##= 2.3333333333333335 @7 # | 2.3333333333333335"}},
        ObservedCase{"7/0#",
                     {"literal 7 @0 # | 7", "stack /#> @1 #/ | 7", "literal 0 @2 #/ | 7 0",
                      "divide_by_zero #/< 7/0 @3 # |"}},
        ObservedCase{
            "(1#", {"stack_open (#< @0 #( |", "literal 1 @1 #( | 1", "open_at_end #(< @2 #( | 1"}},
        ObservedCase{
            "1)#", {"literal 1 @0 # | 1", "stack )#> @1 #) | 1", "unmatched_close #)E @2 #) | 1"}},
        ObservedCase{"1+2",
                     {"literal 1 @0 # | 1", "stack +#> @1 #+ | 1", "literal 2 @2 #+ | 1 2",
                      "no_terminator @3 #+ | 1 2"}},
        ObservedCase{"", {"no_terminator @0 # |"}},
        ObservedCase{
            "-5#",
            {"stack -#> @0 #- |", "literal 5 @1 #- | 5", "missing_operands #-< 0-0 @2 # | 5"}},
        ObservedCase{
            "3.14#",
            {"literal 3 @0 # | 3", "literal 14 @2 # | 3 14", "values_at_end ##= n2 @4 # | 3 14"}},
        ObservedCase{"abc#", {"values_at_end ##= n0 @3 # |"}}));

// A refused line is never scanned: the observer learns where and why.
TEST(ObservedEvaluationTest, RefusalIsToldWithItsPlace) {
  // The offset is that of the second character of the offending pair, for example 2 for the "/" in
  // 1+/2#. In 1#2( the pair lies after the marker, so the check covers the whole line and not just
  // the part that would be evaluated.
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

// The lines end in different ways: values left over, a refused division, an open or unmatched
// parenthesis, no marker, a refused line and a finished one.
TEST(ResetTest, EveryLineStartsFromTheResetState) {
  // Leftovers of each line are removed by the reset.
  for (const char* line : {"1 2#", "7/0#", "(1+2#", "1+2", "1+/2#", "1)#", "1+2*3#"}) {
    g_input = line;
    evaluate_line();
    reset_state();
    EXPECT_EQ(g_operand_top, nullptr) << line;
    // Even the bottom marker is gone after a reset; the next evaluation puts it back before
    // scanning.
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
  // The refused division and the pending line leave 25 from the first evaluation in place, so
  // g_result means something only when the outcome is OUTCOME_DONE.
  EXPECT_EQ(g_result, 25.0);
}

}  // namespace
}  // namespace orvane
