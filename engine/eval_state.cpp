#include "engine/eval_state.h"

namespace orvane {

Outcome g_outcome = OUTCOME_PENDING;
OperandNode* g_operand_top = nullptr;
OperatorNode* g_operator_top = nullptr;
const char* g_input = nullptr;
const char* g_cursor = nullptr;
double g_result = 0.0;

void push_operand(double value) { g_operand_top = new OperandNode{value, g_operand_top}; }

double pop_operand() {
  OperandNode* node = g_operand_top;
  const double value = node->value;
  g_operand_top = node->next;
  delete node;
  return value;
}

bool operands_at_least(std::size_t count) {
  const OperandNode* node = g_operand_top;
  for (; count > 0 && node != nullptr; --count) node = node->next;
  return count == 0;
}

void push_operator(char op) { g_operator_top = new OperatorNode{op, g_operator_top}; }

char pop_operator() {
  OperatorNode* node = g_operator_top;
  const char op = node->op;
  g_operator_top = node->next;
  delete node;
  return op;
}

char top_operator() { return g_operator_top->op; }

void clear_operands() {
  while (g_operand_top != nullptr) pop_operand();
}

void clear_operators() {
  while (g_operator_top != nullptr) pop_operator();
}

void reset_state() {
  clear_operands();
  clear_operators();
  g_outcome = OUTCOME_PENDING;
}

}  // namespace orvane
