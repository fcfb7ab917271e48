// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/syntax_check.h"

#include <array>
#include <cstdint>

#include "engine/eval_state.h"

namespace orvane {
namespace {

// What the check tells apart. Operators here are + - * / only; every other
// byte (a blank, "#", a letter, ...) separates its neighbours.
enum Kind : std::uint8_t { other, digit, arithmetic, open, close, kind_count };

constexpr std::array<Kind, 256> kinds = [] {
  std::array<Kind, 256> table{};
  for (char c = '0'; c <= '9'; ++c) table[static_cast<unsigned char>(c)] = digit;
  for (const char c : {'+', '-', '*', '/'}) table[static_cast<unsigned char>(c)] = arithmetic;
  table['('] = open;
  table[')'] = close;
  return table;
}();

Kind kind_of(char c) { return kinds[static_cast<unsigned char>(c)]; }

// The forbidden neighbourhoods, as pairs of adjacent characters:
//   digit "("      a literal right before an opening parenthesis: 2(3)
//   "(" ")"        an empty pair: ()
//   ")" digit      a closing parenthesis right before a literal: (1)2
//   operator operator, "(" operator, operator ")"
//                  an operator next to another (1+/2) or just inside a
//                  parenthesis ((-1), (1+))
// Row: the earlier character's kind; column: the later one's, as in Kind.
using N = Neighbourhood;
constexpr N forbidden[kind_count][kind_count] = {
    // columns: other, digit, arithmetic operator, open, close
    /* other */ {N::none, N::none, N::none, N::none, N::none},
    /* digit */ {N::none, N::none, N::none, N::digit_before_open, N::none},
    /* arith */ {N::none, N::none, N::operator_after_operator, N::none, N::operator_before_close},
    /* open  */ {N::none, N::none, N::operator_after_open, N::none, N::empty_pair},
    /* close */ {N::none, N::close_before_digit, N::none, N::none, N::none},
};

}  // namespace

// The whole line is examined, also what follows its first "#". A violation is
// the same whichever of its two characters the scan stands on, so each
// adjacent pair is looked at once.
void check_syntax() {
  if (g_outcome != OUTCOME_PENDING) return;
  Kind previous = other;  // nothing stands before the first character
  const char* cursor = g_cursor;
  for (; *cursor != '\0'; ++cursor) {
    const Kind current = kind_of(*cursor);
    if (forbidden[previous][current] != N::none) {
      g_outcome = OUTCOME_INVALID;
      ++cursor;
      break;
    }
    previous = current;
  }
  g_cursor = cursor;
}

Neighbourhood neighbourhood_between(char earlier, char later) {
  return forbidden[kind_of(earlier)][kind_of(later)];
}

}  // namespace orvane
