// SPDX-License-Identifier: GPL-3.0-or-later
// The one program-wide evaluation state: the verdict on the current line, the
// shared scan cursor, the result, and the operand and operator stacks.
//
// Every operation works on the globals below directly. Each stack is a singly
// linked list with one heap node per push, released by the pop or clear that
// removes it. Between two lines both stacks are empty and the outcome pending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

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

namespace detail {

// Allocates one node straight from the C heap and makes it the top: on a line of the most operators
// the allocator's calls are half of the evaluation's time, and operator new's
// wrapper a third of each call. Throws std::bad_alloc like new.
template <typename Node>
void push_node(Node*& top, const Node& contents) {
  void* memory = std::malloc(sizeof(Node));  // NOLINT(cppcoreguidelines-no-malloc)
  if (memory == nullptr) throw std::bad_alloc();
  top = ::new (memory) Node(contents);
}

// Unlinks and releases the top node and returns what it held. Precondition:
// `top` is not null.
template <typename Node>
Node pop_node(Node*& top) {
  Node* node = top;
  const Node contents = *node;
  top = node->next;
  std::free(node);  // NOLINT(cppcoreguidelines-no-malloc)
  return contents;
}

}  // namespace detail

// The stack operations are defined here, so that every caller inlines them.

// Pushes a value on the operand stack.
inline void push_operand(double value) {
  detail::push_node(g_operand_top, OperandNode{value, g_operand_top});
}

// Removes the top operand and returns it. Precondition: the stack is not empty.
inline double pop_operand() { return detail::pop_node(g_operand_top).value; }

// Returns true when the operand stack holds at least `count` values.
inline bool operands_at_least(std::size_t count) {
  const OperandNode* node = g_operand_top;
  for (; count > 0 && node != nullptr; --count) node = node->next;
  return count == 0;
}

// Pushes an operator character on the operator stack.
inline void push_operator(char op) {
  detail::push_node(g_operator_top, OperatorNode{op, g_operator_top});
}

// Removes the top operator and returns it. Precondition: the stack is not empty.
inline char pop_operator() { return detail::pop_node(g_operator_top).op; }

// Returns the top operator without removing it. Precondition: the stack is not empty.
inline char top_operator() { return g_operator_top->op; }

// What an observer of an evaluation may see of the state, read-only: each
// stack from its bottom to its top, and the scan position.

// A stack's values from the bottom (the first pushed of those left) to the top.
template <typename Node, typename Value, Value Node::*field>
class StackView {
 public:
  explicit StackView(const Node* top) : top_(top) {}

  // Returns how many values the stack holds.
  std::size_t size() const {
    std::size_t count = 0;
    for (const Node* node = top_; node != nullptr; node = node->next) ++count;
    return count;
  }
  // Calls `visit` with each value, from the bottom to the top. The nodes
  // link downwards, so the values are read a part at a time into a buffer of
  // its own, the lowest part first: nothing is allocated.
  template <typename Visit>
  void for_each(Visit&& visit) const {
    constexpr std::size_t part_size = 64;
    Value part[part_size];
    const std::size_t count = size();
    for (std::size_t visited = 0; visited < count;) {
      const std::size_t above = count - visited;  // values not visited yet, the top ones
      const std::size_t taken = above < part_size ? above : part_size;
      const Node* node = top_;
      for (std::size_t skip = above - taken; skip > 0; --skip) node = node->next;
      for (std::size_t i = taken; i > 0; --i, node = node->next) part[i - 1] = node->*field;
      for (std::size_t i = 0; i < taken; ++i) visit(part[i]);
      visited += taken;
    }
  }
  // Puts the values in `into`, from the bottom to the top, in its room,
  // walking down from the top once.
  template <typename Container>
  void assign_to(Container& into) const {
    into.resize(size());
    auto at = into.end();
    for (const Node* node = top_; node != nullptr; node = node->next) *--at = node->*field;
  }

 private:
  const Node* top_;
};

using OperandsView = StackView<OperandNode, double, &OperandNode::value>;
using OperatorsView = StackView<OperatorNode, char, &OperatorNode::op>;

// Returns the operand stack as an observer sees it.
inline OperandsView operands_view() { return OperandsView(g_operand_top); }
// Returns the operator stack as an observer sees it, the marker at its bottom.
inline OperatorsView operators_view() { return OperatorsView(g_operator_top); }
// Returns the line under evaluation.
inline const char* evaluated_line() { return g_input; }
// Returns the scan position: while an observer is told of a step, where that
// step read (an operator character, a literal's first digit, or the line's
// NUL); after a refusal, just past the refused character.
inline const char* scan_position() { return g_cursor; }

// Releases every node of the operand stack; a no-op on an empty stack.
void clear_operands();
// Releases every node of the operator stack; a no-op on an empty stack.
void clear_operators();

// Brings the state back to its between-lines condition: both stacks cleared,
// then the outcome set to pending.
void reset_state();

}  // namespace orvane
