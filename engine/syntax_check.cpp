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

// The check is a machine whose state is the kind of the byte before. From
// each state a byte either goes on, ends the line (the NUL) or is refused (a
// forbidden pair): one look-up a byte for the verdict, one for the next
// state (its row of verdicts), and one test. The next state is the byte's own kind, never made from
// the state before, so that no look-up waits for the one before it.
enum Verdict : std::uint8_t { goes_on, ends, refused };

constexpr std::array<Kind, 256> kinds = [] {
  std::array<Kind, 256> table{};
  for (std::size_t byte = 0; byte < 256; ++byte) table[byte] = kind_of_class(byte_classes[byte]);
  return table;
}();

constexpr std::array<std::array<Verdict, 256>, kind_count> verdicts = [] {
  std::array<std::array<Verdict, 256>, kind_count> table{};
  for (std::size_t state = 0; state < kind_count; ++state) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
      Verdict verdict = goes_on;
      if (forbidden[state][kinds[byte]] != N::none) verdict = refused;
      if (byte_classes[byte] == end_class) verdict = ends;
      table[state][byte] = verdict;
    }
  }
  return table;
}();

// The verdicts' row for the state each byte leads to, found by the byte alone.
constexpr std::array<const Verdict*, 256> next_rows = [] {
  std::array<const Verdict*, 256> table{};
  for (std::size_t byte = 0; byte < 256; ++byte) table[byte] = verdicts[kinds[byte]].data();
  return table;
}();

}  // namespace

// The whole line is examined, also what follows its first "#". A violation is
// the same whichever of its two characters the scan stands on, so each
// adjacent pair is looked at once.
void check_syntax() {
  if (g_outcome != OUTCOME_PENDING) return;
  const char* cursor = g_cursor;
  const Verdict* row = verdicts[other].data();  // nothing stands before the first character
  Verdict verdict = goes_on;
  do {
    const auto byte = static_cast<unsigned char>(*cursor++);
    verdict = row[byte];
    row = next_rows[byte];
  } while (verdict == goes_on);
  if (verdict == refused) g_outcome = OUTCOME_INVALID;
  g_cursor = cursor;
}

Neighbourhood neighbourhood_between(char earlier, char later) {
  return forbidden[kind_of(earlier)][kind_of(later)];
}

}  // namespace orvane
