// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded exercises: lines for the stepper or the quiz, made from a seed the
// same on every platform and in every build, so that a seed given to a class
// gives every learner the same lines (and is therefore the answer key).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// A pseudo-random generator written out here (PCG32: a 64-bit linear
// congruential state, its output permuted), with its mapping to choices, so
// that no standard library's engines or distributions decide what a seed
// gives.
class ExerciseRandom {
 public:
  explicit ExerciseRandom(std::uint32_t seed);
  // Returns the next 32 bits.
  std::uint32_t next();
  // Returns a number from 0 to `count` - 1 (`count` at least 1): the high
  // half of the next number times `count`.
  std::uint32_t below(std::uint32_t count);

 private:
  std::uint64_t state_ = 0;
};

// The levels of the exercises: short flat lines; precedence and one pair of
// parentheses; parentheses within parentheses.
constexpr int lowest_level = 1;
constexpr int highest_level = 3;
// The most exercises a set or a list may have, and the most bytes of a list.
constexpr std::size_t most_exercises = 1000;
constexpr std::size_t most_list_bytes = std::size_t{1} << 20;

// Returns `count` lines of `level`, each closed by "#", from `seed`: every
// line but one evaluates to a value; exactly one, at a place the seed
// chooses, ends in a verdict of the evaluator (a zero divisor, unbalanced
// parentheses, or an operand missing).
std::vector<std::string> exercise_lines(std::size_t count, std::uint32_t seed, int level);

// Returns the exercises of a list a teacher wrote, a line each: its lines but
// the blank ones (nothing but blanks, tabs and a carriage return) and those
// that begin with "#", which are comments.
std::vector<std::string> listed_exercises(std::string_view list);

}  // namespace orvane
