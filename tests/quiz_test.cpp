// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/quiz.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "recording_test_support.h"

namespace orvane {
namespace {

using test::recording_of;

// Every asked step says why from its row and column; a rule, or the
// arithmetic after the table, says so.
TEST(QuizTest, EveryStepSaysWhy) {
  const struct {
    const char* line;
    std::size_t step;
    const char* reason;
  } cases[] = {
      {"3*(7-2)#", 1, "row *, column #: > — stack *"},
      // Where a rule decides, the rule alone: no cell is read.
      {"3*(7-2)#", 2, "a rule decides, whatever the entry: ( is always stacked"},
      {"3*(7-2)#", 6, "row ), column -: < — reduce first: 7-2"},
      {"3*(7-2)#", 7, "row ), column (: = — remove the pair ( )"},
      {"3*(7-2)#", 9, "row #, column #: = — the line ends, with the result 15"},
      {"7/(2-2)#", 8,
       "row #, column /: < — reduce first: 7/0; the reduction finds the divisor "
       "zero, an error that follows from the arithmetic, not from the table"},
      {"1+#", 2,
       "row #, column +: < — reduce first: the reduction of + finds an operand "
       "missing, an error that follows from the line, not from the table"},
      {"1+2)#", 5,
       "row #, column ): E — an error is found: a ) that no ( opened (unbalanced "
       "parentheses)"},
      {"(1+2#", 5,
       "a rule decides, whatever the entry: # over an open ( means an error is found "
       "(unbalanced parentheses)"},
      {"1 2#", 2, "a rule decides: the marker meets 2 values, not one, so an error is found"},
      {"3*(7-2)#", 0, ""},  // a literal has no entry
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reason_of(recording_of(c.line).steps.at(c.step).step), c.reason)
        << c.line << " step " << c.step + 1;
  }
}

TEST(QuizTest, ScoreNamesTheMissedStepsAndThoseNotAnswered) {
  EXPECT_EQ(score_line({7, 7, 7, {}, {}, 0, 0, {}}), "steps right: 7 of 7");
  EXPECT_EQ(score_line({7, 7, 5, {3, 7}, {}, 0, 0, {}}), "steps right: 5 of 7 (missed: step 3, 7)");
  EXPECT_EQ(score_line({7, 1, 1, {}, {5, 7, 8, 9, 10, 11}, 0, 0, {}}),
            "steps right: 1 of 7, 1 answered (not answered: step 5, 7, 8, 9, 10, 11)");
  EXPECT_EQ(score_line({7, 2, 1, {5}, {7, 8, 9, 10, 11}, 0, 0, {}}),
            "steps right: 1 of 7, 2 answered (missed: step 5; not answered: step 7, 8, 9, 10, "
            "11)");
}

// The score counts the steps the quiz asks, from the answers given to them;
// a step past the answers given is not answered.
TEST(QuizTest, ScoreOfTheAnswers) {
  const Recording recording = recording_of("3*(7-2)#");  // asked: 2 3 5 7 8 9 10
  std::vector<std::optional<char>> answers(10);
  answers[1] = '>';
  answers[2] = '<';  // wrong: ( is always stacked
  answers[4] = '>';
  answers.resize(6);
  const QuizScore score = quiz_score(recording, answers);
  EXPECT_EQ(score.asked, 7U);
  EXPECT_EQ(score.answered, 3U);
  EXPECT_EQ(score.right, 2U);
  EXPECT_EQ(score.missed, std::vector<std::size_t>{3});
  EXPECT_EQ(score.unanswered, (std::vector<std::size_t>{7, 8, 9, 10}));
  EXPECT_FALSE(asked_in_quiz(recording.steps[0].step)) << "a literal";
}

// With --quiz-values each operation applied asks for the value it leaves:
// typed as a number, right as the same double or the same four decimals; a
// wrong one is told which operands the operation took, in which order.
TEST(QuizTest, ValuesOfTheOperations) {
  const Recording recording = recording_of("8/(7-1)#");  // applied: step 7 (7-1), 9 (8/6)
  const Step& minus = recording.steps.at(6).step;
  const Step& divided = recording.steps.at(8).step;
  EXPECT_TRUE(value_asked(minus));
  EXPECT_FALSE(value_asked(recording.steps.at(1).step));
  EXPECT_EQ(typed_value(" 6 "), 6.0);
  EXPECT_EQ(typed_value("+1.5e1"), 15.0);
  EXPECT_EQ(typed_value("6x"), std::nullopt);
  EXPECT_EQ(typed_value(""), std::nullopt);
  EXPECT_EQ(value_verdict(minus, 6), "Correct: 7-1 leaves 6.");
  EXPECT_EQ(value_verdict(divided, 1.33333), "Correct: 8/6 leaves 1.3333333333333333.");
  EXPECT_EQ(value_verdict(divided, 0.75),
            "Not 0.75: the operation took 8 and then 6, so 8/6 leaves 1.3333333333333333.");
  std::vector<std::optional<char>> answers(recording.steps.size(), '<');
  std::vector<std::optional<double>> values(recording.steps.size());
  values[6] = 6.0;
  values[8] = 0.75;
  const QuizScore score = quiz_score(recording, answers, &values);
  EXPECT_EQ(score.values_asked, 2U);
  EXPECT_EQ(score.values_right, 1U);
  EXPECT_EQ(score.values_missed, std::vector<std::size_t>{9});
  EXPECT_TRUE(score_line(score).ends_with("; values right: 1 of 2 (missed: step 9)"))
      << score_line(score);
  EXPECT_EQ(quiz_score(recording, answers).values_asked, 0U) << "without values, none asked";
}

}  // namespace
}  // namespace orvane
