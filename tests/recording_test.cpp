// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "recording_test_support.h"

namespace orvane {
namespace {

using test::recording_of;

// The stepper's, the quiz's and the rewrite's records are the evaluation's
// own: on many lines they end as the plain evaluation does, each step's
// stacks after it are the engine's, and every stacked item has its place in
// the line.
TEST(RecorderTest, RecordsAgreeWithThePlainEvaluation) {
  const char* pieces[] = {"1", "2", "3", "17", "0", "+", "-", "*", "/", "(", ")", " ", "#", "x"};
  unsigned seed = 12345;
  for (int i = 0; i < 3000; ++i) {
    std::string line;
    for (int length = 0; length < 12; ++length) {
      seed = seed * 1103515245U + 12345U;
      line += pieces[(seed >> 16) % std::size(pieces)];
    }
    g_input = line.c_str();
    evaluate_line();
    const Outcome outcome = g_outcome;
    const double result = g_result;
    reset_state();
    const Recording recording = recording_of(line);
    EXPECT_EQ(recording.outcome, outcome) << line;
    if (outcome == OUTCOME_DONE) {
      EXPECT_EQ(recording.result, result) << line;
    }
    for (std::size_t step = 0; step < recording.steps.size(); ++step) {
      const Stacks& after = recording.steps[step].after;
      ASSERT_EQ(after.operators_from.size(), after.operators.size()) << line;
      ASSERT_EQ(after.operands_from.size(), after.operands.size()) << line;
      for (std::size_t at = 1; at < after.operators.size(); ++at) {
        EXPECT_EQ(line[after.operators_from[at]], after.operators[at]) << line;
      }
    }
  }
}

// A recorder and a recording kept for many lines, as the loops keep them,
// record each line as a fresh pair would: nothing of a longer or a refused
// line before is left in the stacks a step finds.
TEST(RecorderTest, KeptForManyLinesEachLineAfresh) {
  Recorder kept;
  Recording recording;
  for (const std::string line : {"(1+2)*(3-4)/5#", "1++2#", "7#", "2*(3#", "9-1#"}) {
    g_input = line.c_str();
    kept.evaluate(recording);
    reset_state();
    const Recording fresh = recording_of(line);
    ASSERT_EQ(recording.steps.size(), fresh.steps.size()) << line;
    EXPECT_EQ(recording.initial, fresh.initial) << line;
    EXPECT_EQ(recording.refused_at, fresh.refused_at) << line;
    for (std::size_t step = 0; step < fresh.steps.size(); ++step) {
      EXPECT_EQ(recording.before(step), fresh.before(step)) << line << " step " << step;
      EXPECT_EQ(recording.steps[step].after, fresh.steps[step].after) << line << " step " << step;
    }
  }
  g_input = "1++2#";
  kept.evaluate(recording);
  reset_state();
  EXPECT_EQ(recording.initial, Stacks{}) << "a refused line is never scanned";
  g_input = "3#";
  kept.evaluate(recording);
  reset_state();
  EXPECT_EQ(recording.before(0).operators, "#") << "the first step finds the marker alone";
  EXPECT_TRUE(recording.before(0).operands.empty());
}

// A recorder that leaves the places out records the same steps and stacks,
// with nothing beside their items, even in room a recording with places had.
TEST(RecorderTest, PlacesLeftOutTheStacksTheSame) {
  Recorder without(Places::left_out);
  for (const std::string line : {"(1+2)*(3-4)/5#", "7#", "2*(3#", "1++2#"}) {
    Recording recording = recording_of(line);  // its places, to be left out
    g_input = line.c_str();
    without.evaluate(recording);
    reset_state();
    const Recording with = recording_of(line);
    ASSERT_EQ(recording.steps.size(), with.steps.size()) << line;
    for (std::size_t step = 0; step < with.steps.size(); ++step) {
      const Stacks& after = recording.steps[step].after;
      EXPECT_EQ(after.operators, with.steps[step].after.operators) << line << " step " << step;
      EXPECT_EQ(after.operands, with.steps[step].after.operands) << line << " step " << step;
      EXPECT_TRUE(after.operators_from.empty() && after.operands_from.empty()) << line;
    }
    EXPECT_TRUE(recording.initial.operators_from.empty()) << line;
  }
}

// A value an operation made comes from where its left operand came from:
// the rewrite puts it there.
TEST(RecorderTest, AValueMadeStandsWhereItsLeftOperandDid) {
  const Recording recording = recording_of("12-3*4#");  // 3*4 first, then 12-12
  std::vector<std::vector<std::size_t>> places;
  for (const RecordedStep& step : recording.steps) {
    if (step.step.action == Step::Action::apply) places.push_back(step.after.operands_from);
  }
  EXPECT_EQ(places, (std::vector<std::vector<std::size_t>>{{0, 3}, {0}}));
}

}  // namespace
}  // namespace orvane
