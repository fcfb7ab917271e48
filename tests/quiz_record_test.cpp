// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/quiz_record.h"

#include <gtest/gtest.h>

#include <string>

#include "recording_test_support.h"

namespace orvane {
namespace {

using test::recording_of;

// An exercise's object whole: each asked step with the answer expected, the
// answer given and whether it was right, the value where values are asked;
// the totals, added to the run's; and the run's last object.
TEST(QuizRecordTest, ExerciseAndRunObjects) {
  // Steps 1 and 3 are literals, which the quiz does not ask about.
  const Recording recording = recording_of("2*3#");  // asked: 2 (>) and 4 (<, 6), 5 (=)
  const RecordedRun run{"1.0.0", "Ann \"A\"", 7U, 2};
  // Answers and values are indexed by step number minus one. The answers stop at step 4, so step 5
  // counts as asked but not answered. The value 5 for step 4 is deliberately wrong, since 2*3
  // leaves 6.
  AnsweredExercise answered{
      1,
      "2026-12-26T10:00:00Z",
      "2026-12-26T10:01:00Z",
      &recording,
      {std::nullopt, '>', std::nullopt, '<'},
      std::vector<std::optional<double>>{std::nullopt, std::nullopt, std::nullopt, 5.0},
      false};
  RunTotals totals;
  // A wrong value does not spoil the answer beside it: step 4 is right with its value wrong,
  // giving 2 right and 0 values right. The hex field spells out the bytes of the line, and a
  // newline ends the object.
  EXPECT_EQ(exercise_record(run, answered, totals),
            R"j({"format":"orvane-record/1","kind":"exercise","version":"1.0.0",)j"
            R"j("learner":"Ann \"A\"","seed":7,"level":2,"exercise":1,)j"
            R"j("started":"2026-12-26T10:00:00Z","ended":"2026-12-26T10:01:00Z",)j"
            R"j("line":"2*3#","line_hex":"322a3323","status":"done","steps":[)j"
            R"j({"step":2,"expected":">","given":">","right":true,"value":null},)j"
            R"j({"step":4,"expected":"<","given":"<","right":true,)j"
            R"j("value":{"expected":6,"given":5,"right":false}},)j"
            R"j({"step":5,"expected":"=","given":null,"right":false,"value":null}],)j"
            R"j("asked":3,"answered":2,"right":2,"values_asked":1,"values_right":0})j"
            "\n");
  EXPECT_EQ(totals.exercises, 1U);
  EXPECT_EQ(totals.right, 2U);
  // The same exercise is recorded again, now interrupted and without values, and is added to the
  // same totals.
  answered.interrupted = true;
  answered.values.reset();
  // An empty learner name and an absent seed or level are written as null.
  const std::string interrupted =
      exercise_record({"1.0.0", "", std::nullopt, std::nullopt}, answered, totals);
  EXPECT_NE(interrupted.find(R"j("learner":null,"seed":null,"level":null,)j"), std::string::npos)
      << interrupted;
  EXPECT_NE(interrupted.find(R"j("status":"interrupted")j"), std::string::npos) << interrupted;
  EXPECT_NE(interrupted.find(R"j("values_asked":0)j"), std::string::npos) << interrupted;
  // The totals cover both records: 3+3 asked, 2+2 answered and 2+2 right, while the single value
  // asked comes from the first. The run is reported as done although its second exercise was
  // interrupted.
  EXPECT_EQ(run_record(run, "2026-12-26T10:00:00Z", "2026-12-26T10:02:00Z", totals, false),
            R"j({"format":"orvane-record/1","kind":"run","version":"1.0.0",)j"
            R"j("learner":"Ann \"A\"","seed":7,"level":2,"started":"2026-12-26T10:00:00Z",)j"
            R"j("ended":"2026-12-26T10:02:00Z","status":"done","exercises":2,"asked":6,)j"
            R"j("answered":4,"right":4,"values_asked":1,"values_right":0})j"
            "\n");
}

}  // namespace
}  // namespace orvane
