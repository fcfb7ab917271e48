// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/exercises.h"

#include <algorithm>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"

namespace orvane {

// PCG32's constants: O'Neill's multiplier and stream.
ExerciseRandom::ExerciseRandom(std::uint32_t seed) {
  (void)next();
  state_ += seed;
  (void)next();
}

std::uint32_t ExerciseRandom::next() {
  constexpr std::uint64_t multiplier = 6364136223846793005U;
  constexpr std::uint64_t increment = 1442695040888963407U;
  const std::uint64_t old = state_;
  state_ = old * multiplier + increment;
  const auto shifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
  const auto rotation = static_cast<std::uint32_t>(old >> 59U);
  return (shifted >> rotation) | (shifted << ((32U - rotation) & 31U));
}

std::uint32_t ExerciseRandom::below(std::uint32_t count) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(next()) * count) >> 32U);
}

namespace {

// What a level's lines are made of: how many operands, how large, and how
// deep the parentheses go.
struct Level {
  std::uint32_t fewest_operands;
  std::uint32_t most_operands;
  std::uint32_t largest_literal;
  std::uint32_t depth;  // 0: none; 1: one pair; 2: a pair within a pair
};

constexpr Level levels[] = {
    {2, 3, 20, 0},
    {3, 4, 50, 1},
    {4, 6, 99, 2},
};

constexpr char operators[] = {'+', '-', '*', '/'};

std::string literal(ExerciseRandom& random, const Level& level) {
  return std::to_string(1 + random.below(level.largest_literal));
}

char operator_of(ExerciseRandom& random) { return operators[random.below(4)]; }

// An expression of `operands` literals; within it, where `depth` allows, a
// part in parentheses that holds at least two of them.
std::string expression(ExerciseRandom& random, const Level& level, std::uint32_t operands,
                       std::uint32_t depth) {
  if (operands < 3 || depth == 0) {
    std::string text = literal(random, level);
    for (std::uint32_t i = 1; i < operands; ++i) {
      text += operator_of(random);
      text += literal(random, level);
    }
    return text;
  }
  // `inner` operands go in parentheses, the others around them; where the
  // parentheses hold parentheses, three at least.
  const std::uint32_t least_inner = depth > 1 ? 3 : 2;
  if (operands <= least_inner) return expression(random, level, operands, depth - 1);
  const std::uint32_t inner = least_inner + random.below(operands - least_inner);
  const std::uint32_t before = random.below(operands - inner + 1);
  const std::uint32_t after = operands - inner - before;
  std::string text;
  for (std::uint32_t i = 0; i < before; ++i) {
    text += literal(random, level);
    text += operator_of(random);
  }
  text += '(' + expression(random, level, inner, depth - 1) + ')';
  for (std::uint32_t i = 0; i < after; ++i) {
    text += operator_of(random);
    text += literal(random, level);
  }
  return text;
}

// Returns what the engine makes of `line`, the state left clean.
Outcome outcome_of(const std::string& line) {
  g_input = line.c_str();
  evaluate_line();
  const Outcome outcome = g_outcome;
  reset_state();
  return outcome;
}

std::string valued_line(ExerciseRandom& random, const Level& level) {
  for (;;) {  // a line whose divisor comes to zero is drawn again
    const std::uint32_t operands =
        level.fewest_operands + random.below(level.most_operands - level.fewest_operands + 1);
    std::string line = expression(random, level, operands, level.depth) + "#";
    if (outcome_of(line) == OUTCOME_DONE) return line;
  }
}

// A line that ends in one of the evaluator's verdicts, in its level's shape
// (no parentheses at level 1, one pair at level 2): a divisor that comes to
// zero (in a pair of its own where the level nests pairs, else a literal 0),
// a pair left open (the body's last ")" left out; at level 1, which has none,
// an operator without its last operand instead), or an operator without its
// last operand.
std::string verdict_line(ExerciseRandom& random, const Level& level) {
  const std::string valued = valued_line(random, level);
  std::string body = valued.substr(0, valued.size() - 1);
  const std::string value = literal(random, level);
  switch (random.below(3)) {
    case 0: return body + (level.depth > 1 ? "/(" + value + "-" + value + ")#" : "/0#");
    case 1:
      if (level.depth > 0) return body.erase(body.rfind(')'), 1) + "#";
      [[fallthrough]];
    default: return body + operator_of(random) + "#";
  }
}

}  // namespace

std::vector<std::string> exercise_lines(std::size_t count, std::uint32_t seed, int level) {
  const Level& made = levels[level - lowest_level];
  ExerciseRandom random(seed);
  const std::uint32_t verdict_at = random.below(static_cast<std::uint32_t>(count));
  std::vector<std::string> lines;
  for (std::uint32_t i = 0; i < count; ++i) {
    lines.push_back(i == verdict_at ? verdict_line(random, made) : valued_line(random, made));
  }
  return lines;
}

std::vector<std::string> listed_exercises(std::string_view list) {
  std::vector<std::string> lines;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find('\n'), list.size());
    const std::string_view line = list.substr(0, end);
    list.remove_prefix(std::min(end + 1, list.size()));
    const bool blank = line.find_first_not_of(" \t\r") == std::string_view::npos;
    if (!blank && line.front() != '#') lines.emplace_back(line);
  }
  return lines;
}

}  // namespace orvane
