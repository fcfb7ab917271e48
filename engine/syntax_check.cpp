#include "engine/syntax_check.h"

#include "engine/eval_state.h"

namespace orvane {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_arithmetic(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

// Looks at one position: c with its previous character p ('\0' at the first
// position) and next character n. Operators here are + - * / only; any other
// character between two neighbours separates them. The first rule that fits:
//   1. digit "("              a literal right before an opening parenthesis: 2(3)
//   2. "(" ")"                an empty pair: ()
//   3. ")" digit              a closing parenthesis right before a literal: (1)2
//   4. an operator that follows an operator (1+/2), precedes ")" (1+), or
//      follows "(" (-1); otherwise the operator sets `after_operator`
//   5. anything else clears `after_operator`
// Returns false on a violation.
bool position_allowed(char p, char c, char n, bool& after_operator) {
  if (c == '(' && is_digit(p)) return false;
  if (c == ')' && p == '(') return false;
  if (is_digit(c) && p == ')') return false;
  if (is_arithmetic(c)) {
    if (after_operator || n == ')' || p == '(') return false;
    after_operator = true;
    return true;
  }
  after_operator = false;
  return true;
}

}  // namespace

// The whole line is examined, also what follows its first "#".
void check_syntax() {
  bool after_operator = false;
  for (; g_outcome == OUTCOME_PENDING && *g_cursor != '\0'; ++g_cursor) {
    const char previous = g_cursor == g_input ? '\0' : g_cursor[-1];
    if (!position_allowed(previous, g_cursor[0], g_cursor[1], after_operator)) {
      g_outcome = OUTCOME_INVALID;
    }
  }
}

}  // namespace orvane
