// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/exercises.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "learn/action_meaning.h"
#include "learn/recording.h"
#include "recording_test_support.h"

namespace orvane {
namespace {

// A seed gives the same lines on every platform and in every build: the
// generator and its choices are the code's own.
TEST(ExercisesTest, ASeedGivesTheSameLines) {
  const std::vector<std::vector<std::string>> golden{
      {"5*11#", "7*6+16+#", "6+17#", "6+11-8#", "14/9#", "19-18#"},
      {"26*(18*13)#", "(44+21)-10-#", "(19+33)/23#", "(45/12)+40#", "(43*47)*3*1#", "(41/7+7)-11#"},
      {"51*(26+(79-86))#", "(69-(2*26))-6-#", "(24+(79*18+85))*92#", "2/94+(14+(14-21))/30#",
       "24*((41*63)-23*78)#", "2-(89+(57/51))#"}};
  for (int level = lowest_level; level <= highest_level; ++level) {
    EXPECT_EQ(exercise_lines(6, 2026, level), golden[static_cast<std::size_t>(level - 1)])
        << "level " << level;
  }
  ExerciseRandom random(2026);
  std::vector<std::uint32_t> drawn(4);
  for (std::uint32_t& number : drawn) number = random.next();
  ExerciseRandom again(2026);
  for (const std::uint32_t number : drawn) EXPECT_EQ(again.next(), number);
  EXPECT_NE(exercise_lines(6, 2027, 2), golden[1]);
}

// Returns the deepest the parentheses of `line` go.
int depth_of(const std::string& line) {
  int depth = 0;
  int deepest = 0;
  for (const char c : line) {
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    deepest = std::max(deepest, depth);
  }
  return deepest;
}

// On many seeds, each set holds what its level promises: exactly one line
// that ends in a verdict of the evaluator (no refusal of the syntax check),
// every other line a value; every line, that one too, with no parentheses at
// level 1, one pair at level 2, a pair within a pair at level 3.
TEST(ExercisesTest, EachLevelHoldsWhatItPromises) {
  for (std::uint32_t seed = 0; seed < 1000; ++seed) {
    for (int level = lowest_level; level <= highest_level; ++level) {
      const std::size_t count = 1 + seed % 12;
      const std::vector<std::string> lines = exercise_lines(count, seed * 2654435761U, level);
      ASSERT_EQ(lines.size(), count);
      std::size_t verdicts = 0;
      for (const std::string& line : lines) {
        const Recording recording = test::recording_of(line);
        ASSERT_FALSE(recording.refused_at.has_value()) << line;
        ASSERT_TRUE(line.ends_with('#')) << line;
        // Every line, the one ending in a verdict too, in the level's shape.
        EXPECT_EQ(depth_of(line), level - 1) << line;
        if (level < highest_level) {
          EXPECT_EQ(std::count(line.begin(), line.end(), '('), level - 1) << line;
        }
        if (recording.outcome != OUTCOME_DONE) {
          ++verdicts;
          EXPECT_TRUE(is_verdict(recording.steps.back().step)) << line;
          continue;
        }
        const auto operands = std::count_if(line.begin(), line.end(), [](char c) {
          return c == '+' || c == '-' || c == '*' || c == '/';
        });
        EXPECT_GE(operands + 1, level == 1 ? 2 : level == 2 ? 3 : 4) << line;
      }
      EXPECT_EQ(verdicts, 1U) << "seed " << seed << " level " << level;
    }
  }
}

}  // namespace
}  // namespace orvane
