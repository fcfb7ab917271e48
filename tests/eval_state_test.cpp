// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/eval_state.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Drives the engine's operand and operator stacks directly, without evaluating a line, and checks
// their order, their links and the reset. The stacks and g_outcome are globals that outlive a
// test, so TearDown resets them after each one: the counting test leaves two operands behind, and
// the next test still starts from empty stacks.
class EvalStateTest : public ::testing::Test {
 protected:
  void TearDown() override { reset_state(); }
};

TEST_F(EvalStateTest, StacksAreLastInFirstOut) {
  push_operand(1.5);
  push_operand(-2.0);
  push_operator('(');
  push_operator('+');
  EXPECT_EQ(top_operator(), '+');
  EXPECT_EQ(pop_operator(), '+');
  EXPECT_EQ(pop_operator(), '(');
  EXPECT_EQ(g_operator_top, nullptr);
  EXPECT_EQ(pop_operand(), -2.0);
  EXPECT_EQ(pop_operand(), 1.5);
  EXPECT_EQ(g_operand_top, nullptr);
}

TEST_F(EvalStateTest, OperandsAtLeastCountsWithoutPopping) {
  EXPECT_TRUE(operands_at_least(0));
  EXPECT_FALSE(operands_at_least(1));
  push_operand(3.0);
  push_operand(4.0);
  EXPECT_TRUE(operands_at_least(2));
  EXPECT_FALSE(operands_at_least(3));
  EXPECT_EQ(g_operand_top->value, 4.0);
  EXPECT_EQ(g_operand_top->next->value, 3.0);
}

TEST_F(EvalStateTest, ClearingEmptyStacksChangesNothing) {
  clear_operands();
  clear_operators();
  EXPECT_EQ(g_operand_top, nullptr);
  EXPECT_EQ(g_operator_top, nullptr);
}

TEST_F(EvalStateTest, ResetEmptiesBothStacksAndMakesTheOutcomePending) {
  // The outcome is set to something other than pending first, so that the last check fails if
  // reset_state only empties the stacks.
  for (int i = 0; i < 300; ++i) {
    push_operand(i);
    push_operator('#');
  }
  g_outcome = OUTCOME_UNBALANCED;
  reset_state();
  EXPECT_EQ(g_operand_top, nullptr);
  EXPECT_EQ(g_operator_top, nullptr);
  EXPECT_EQ(g_outcome, OUTCOME_PENDING);
}

}  // namespace
}  // namespace orvane
