// SPDX-License-Identifier: GPL-3.0-or-later
// The precedence evaluator: one line in, one Outcome (and a value) out.
//
// The line is scanned left to right. Digit runs are literals and become
// operands; the seven operator characters + - * / ( ) # drive an
// operator-precedence parse over the two stacks of the evaluation state, led by
// `precedence_table`; every other byte is skipped. The evaluator never prints.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "engine/step_observer.h"

namespace orvane {

// The seven operator characters, in table order.
inline constexpr char operator_chars[] = "+-*/()#";
inline constexpr std::size_t operator_count = sizeof(operator_chars) - 1;

// Relations between an incoming operator character and the one on top of the
// operator stack. Read it as precedence_table[row][column]:
//   row    = operator_index(incoming character, the one just read from the line)
//   column = operator_index(character on top of the operator stack)
// '>' stacks the incoming character, '<' reduces the top first, '=' meets an
// opening parenthesis with its closing one or the terminator with the marker,
// 'E' is the terminator meeting a ")" that no "(" opened.
// Rows and columns are in the order of `operator_chars`; keep them so.
inline constexpr char precedence_table[operator_count][operator_count + 1] = {
    // + - * / ( ) #   <- top
    "><<<>>>",  // +
    "><<<>>>",  // -
    ">>><>>>",  // *
    ">>><>>>",  // /
    "<<<<<=<",  // (
    "<<<<=>>",  // )
    "<<<<<E=",  // #
};
static_assert(std::size(precedence_table) == operator_count &&
                  std::size(precedence_table[0]) == operator_count + 1,
              "precedence_table needs a row and a column for each of operator_chars");

// What a byte of a line is to the evaluator and the syntax check: one of the
// seven operator characters (its table index, 0..6), a digit, the NUL that
// ends the line, or anything else, which is skipped.
enum ByteClass : std::uint8_t {
  digit_class = operator_count,
  end_class,
  skipped_class,
  byte_class_count
};

// The class of every byte value, in one table for the scan, the syntax check
// and the table's look-up.
inline constexpr std::array<std::uint8_t, 256> byte_classes = [] {
  std::array<std::uint8_t, 256> classes{};
  classes.fill(skipped_class);
  for (std::size_t i = 0; i < operator_count; ++i) {
    classes[static_cast<unsigned char>(operator_chars[i])] = static_cast<std::uint8_t>(i);
  }
  for (char c = '0'; c <= '9'; ++c) classes[static_cast<unsigned char>(c)] = digit_class;
  classes[0] = end_class;
  return classes;
}();

// Returns the class of the byte `c`.
constexpr unsigned byte_class(char c) { return byte_classes[static_cast<unsigned char>(c)]; }

// Returns the table index 0..6 of one of the seven operator characters.
constexpr int operator_index(char c) { return static_cast<int>(byte_class(c)); }

static_assert(
    [] {
      for (std::size_t i = 0; i < operator_count; ++i) {
        if (operator_index(operator_chars[i]) != static_cast<int>(i)) return false;
      }
      return byte_class('7') == digit_class && byte_class('\0') == end_class &&
             byte_class(' ') == skipped_class && byte_class('.') == skipped_class;
    }(),
    "operator_index must follow the order of operator_chars");

// Evaluates the line at g_input. Precondition: g_outcome is OUTCOME_PENDING and
// both stacks are empty. Afterwards g_outcome holds the final code, and g_result
// the value when that code is OUTCOME_DONE. The stacks may hold leftovers for
// reset_state().
void evaluate_line();

// Evaluates the line at g_input exactly as evaluate_line() does, and tells
// `observer` the syntax check's refusal or every step, in order.
void evaluate_line(StepObserver& observer);

// Returns the value of the literal whose first digit is at `p`, correctly rounded
// to the nearest double, and leaves g_cursor on its last digit.
double read_literal(const char* p);

}  // namespace orvane
