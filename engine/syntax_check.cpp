// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/syntax_check.h"

#include <array>
#include <cstdint>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"

namespace orvane {
namespace {

// What the check tells apart. Operators here are + - * / only; every other
// byte (a blank, "#", a letter, ...) separates its neighbours.
enum Kind : std::uint8_t { other, digit, arithmetic, open, close, kind_count };

constexpr Kind kind_of_class(unsigned byte_class_of) {
  if (byte_class_of == digit_class) return digit;
  if (byte_class_of < 4) return arithmetic;  // + - * /
  if (byte_class_of == 4) return open;
  if (byte_class_of == 5) return close;
  return other;
}

Kind kind_of(char c) { return kind_of_class(byte_class(c)); }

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

// The check is a machine whose state is the kind of the byte before: from
// each state every byte leads to its own kind, or to the end (the NUL), or to
// a refusal (a forbidden pair). One look-up a byte, one test.
constexpr std::uint8_t finished = kind_count;
constexpr std::uint8_t refusing = kind_count + 1;

constexpr std::array<std::array<std::uint8_t, 256>, kind_count> next_state = [] {
  std::array<std::array<std::uint8_t, 256>, kind_count> table{};
  for (std::size_t state = 0; state < kind_count; ++state) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
      const unsigned byte_class_of = byte_classes[byte];
      const Kind kind = kind_of_class(byte_class_of);
      std::uint8_t next = kind;
      if (forbidden[state][kind] != N::none) next = refusing;
      if (byte_class_of == end_class) next = finished;
      table[state][byte] = next;
    }
  }
  return table;
}();

}  // namespace

// The whole line is examined, also what follows its first "#". A violation is
// the same whichever of its two characters the scan stands on, so each
// adjacent pair is looked at once.
void check_syntax() {
  if (g_outcome != OUTCOME_PENDING) return;
  const char* cursor = g_cursor;
  std::uint8_t state = other;  // nothing stands before the first character
  do {
    state = next_state[state][static_cast<unsigned char>(*cursor++)];
  } while (state < finished);
  if (state == refusing) g_outcome = OUTCOME_INVALID;
  g_cursor = cursor;
}

Neighbourhood neighbourhood_between(char earlier, char later) {
  return forbidden[kind_of(earlier)][kind_of(later)];
}

}  // namespace orvane
