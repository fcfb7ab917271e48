// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/grading.h"

#include <gtest/gtest.h>

#include <string>

#include "learn/quiz_record.h"
#include "recording_test_support.h"

namespace orvane {
namespace {

using test::recording_of;

// A record of one exercise of `line` by `learner` with `answers`.
std::string record_of(const std::string& line, const std::string& learner,
                      std::vector<std::optional<char>> answers) {
  const Recording recording = recording_of(line);
  RunTotals totals;
  const RecordedRun run{"1.0.0", learner, std::nullopt, std::nullopt};
  // The exercise keeps only a pointer to the local recording, so the recording has to live until
  // the text is built. The answers are moved because nothing reads them afterwards.
  const AnsweredExercise exercise{1,          "2026-12-26T10:00:00Z", "2026-12-26T10:01:00Z",
                                  &recording, std::move(answers),     std::nullopt,
                                  false};
  return exercise_record(run, exercise, totals) +
         run_record(run, "2026-12-26T10:00:00Z", "2026-12-26T10:01:00Z", totals, false);
}

// The scores come from each line and the answers given, per learner in the
// order they first come and in all; a record's own verdicts count for nothing.
TEST(GradingTest, ScoresRecomputed) {
  // 2*3#: steps 2 (>), 4 (<), 5 (=) asked.
  const std::string ann = record_of("2*3#", "Ann", {std::nullopt, '>', std::nullopt, '>', '='});
  // An answer's place in the vector is its step less one, so the empty places are steps 1 and 3,
  // which are not asked. Ann's '>' at step 4 is wrong, giving 2 of 3; here all three are right,
  // and the empty learner is reported as "(no name)".
  const std::string bo = record_of("2*3#", "", {std::nullopt, '>', std::nullopt, '<', '='});
  Grading grading;
  EXPECT_FALSE(grading.add(ann + bo));
  std::string edited = ann;
  // Searching again from the start ends because each pass removes one match, and the replacement
  // text never forms a new one.
  for (std::size_t at = edited.find("\"right\":false"); at != std::string::npos;
       at = edited.find("\"right\":false")) {
    // 13 is the length of "right":false with its quotes.
    edited.replace(at, 13, "\"right\":true");
  }
  EXPECT_FALSE(grading.add(edited));
  // Ann's edited record still scores 2 of 3, so her sum is 2 + 2 = 4 of 6; believing the edited
  // verdicts would give 5.
  EXPECT_EQ(grading.report(),
            (std::vector<std::string>{"Ann: steps right: 4 of 6 in 2 exercises",
                                      "(no name): steps right: 3 of 3 in 1 exercise",
                                      "in all: steps right: 7 of 9 in 3 exercises"}));
}

// A line that does not read back names itself, and nothing of its text counts.
TEST(GradingTest, RecordsThatDoNotReadBack) {
  const std::string good = record_of("2*3#", "Ann", {std::nullopt, '>', std::nullopt, '<', '='});
  struct Case {
    std::string line;
    std::string what;
  };
  // Adjacent literals join without a line break, so each case adds exactly one line.
  for (const Case& c : {
           Case{"not json", "not an object of an orvane-record/1 record"},
           Case{R"j({"format":"orvane-trace/1","kind":"exercise"})j",
                "not an object of an orvane-record/1 record"},
           Case{R"j({"format":"orvane-record/1","kind":"exercise","learner":null,"steps":[]})j",
                "an exercise without its line_hex or its steps"},
           Case{R"j({"format":"orvane-record/1","kind":"exercise","learner":null,)j"
                R"j("line_hex":"3z","steps":[]})j",
                "line_hex is not the hexadecimal bytes of a line"},
           Case{R"j({"format":"orvane-record/1","kind":"exercise","learner":null,)j"
                R"j("line_hex":"322a3323","steps":[{"step":1,"given":">"}]})j",
                "a step the quiz does not ask of this line"},
           Case{R"j({"format":"orvane-record/1","kind":"exercise","learner":null,)j"
                R"j("line_hex":"322a3323","steps":[{"step":2,"given":"x"}]})j",
                "an answer that is none of > < = !"},
           Case{R"j({"format":"orvane-record/1","kind":"exercise","learner":7,)j"
                R"j("line_hex":"322a3323","steps":[]})j",
                "a learner that is no name"},
       }) {
    Grading grading;
    // The good record takes two lines, the exercise and the run, so the appended line is the
    // third.
    const std::optional<RecordFault> fault = grading.add(good + c.line + "\n");
    // An assertion that stops the test, since the lines below dereference the fault.
    ASSERT_TRUE(fault) << c.line;
    EXPECT_EQ(fault->line, 3U) << c.line;
    EXPECT_EQ(fault->what, c.what) << c.line;
    // The good exercise comes before the fault and would alone give Ann 3 of 3, so zero totals
    // show that its score was dropped too.
    EXPECT_EQ(grading.report(),
              std::vector<std::string>{"in all: steps right: 0 of 0 in 0 exercises"})
        << "nothing of a text with a fault counts";
  }
}

}  // namespace
}  // namespace orvane
