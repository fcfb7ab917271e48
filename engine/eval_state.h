// The one program-wide evaluation state: the verdict on the current line, the
// shared scan cursor, the result, and the operand and operator stacks.
//
// Every operation works on the globals below directly. Each stack is a singly
// linked list with one heap node per push, released by the pop or clear that
// removes it. Between two lines both stacks are empty and the outcome pending.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane {

// The verdict on one line. Only one code is ever set per line; they are
// compared as plain values.
using Outcome = std::int32_t;
inline constexpr Outcome OUTCOME_PENDING = 0;         // nothing decided; at the end: no terminator
inline constexpr Outcome OUTCOME_DONE = 1;            // value available in g_result
inline constexpr Outcome OUTCOME_DIVIDE_BY_ZERO = 2;  // a divisor was zero
inline constexpr Outcome OUTCOME_UNBALANCED = 4;      // parentheses do not match
inline constexpr Outcome OUTCOME_INVALID = 8;         // not a valid expression

struct OperandNode {
  double value;
  OperandNode* next;  // the node below, null at the bottom
};

struct OperatorNode {
  char op;  // one of + - * / ( ) #
  OperatorNode* next;
};

extern Outcome g_outcome;             // verdict of the current line
extern OperandNode* g_operand_top;    // null when the operand stack is empty
extern OperatorNode* g_operator_top;  // null when the operator stack is empty
extern const char* g_input;           // start of the NUL-terminated line; not owned
extern const char* g_cursor;          // the one scan position, somewhere in g_input
extern double g_result;               // value of the last line that ended OUTCOME_DONE

// Pushes a value on the operand stack.
void push_operand(double value);
// Removes the top operand and returns it. Precondition: the stack is not empty.
double pop_operand();
// Returns true when the operand stack holds at least `count` values.
bool operands_at_least(std::size_t count);

// Pushes an operator character on the operator stack.
void push_operator(char op);
// Removes the top operator and returns it. Precondition: the stack is not empty.
char pop_operator();
// Returns the top operator without removing it. Precondition: the stack is not empty.
char top_operator();

// Releases every node of the operand stack; a no-op on an empty stack.
void clear_operands();
// Releases every node of the operator stack; a no-op on an empty stack.
void clear_operators();

// Brings the state back to its between-lines condition: both stacks cleared,
// then the outcome set to pending.
void reset_state();

}  // namespace orvane
