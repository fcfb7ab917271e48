// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/eval_state.h"

namespace orvane {

// Holds the evaluation state's one definition and empties both stacks between lines, each pop
// freeing one node.
Outcome g_outcome = OUTCOME_PENDING;
OperandNode* g_operand_top = nullptr;
OperatorNode* g_operator_top = nullptr;
const char* g_input = nullptr;
const char* g_cursor = nullptr;
double g_result = 0.0;

void clear_operands() {
  while (g_operand_top != nullptr) pop_operand();
}

void clear_operators() {
  while (g_operator_top != nullptr) pop_operator();
}

// Leaves g_input, g_cursor and g_result untouched, so the last value outlives the reset.
void reset_state() {
  clear_operands();
  clear_operators();
  g_outcome = OUTCOME_PENDING;
}

}  // namespace orvane
