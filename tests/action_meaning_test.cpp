// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/action_meaning.h"

#include <gtest/gtest.h>

#include <string>

#include "learn/recording.h"
#include "recording_test_support.h"

namespace orvane {
namespace {

using test::recording_of;

// The quiz's answer is what the table says, or the rule that overrides it:
// "(" is stacked though its cell reads "<"; a reduction that then finds a
// zero divisor or an operand missing was a "<"; "!" only where the table
// (E) or a rule (# over an open "(", the marker with other than one value)
// gives the verdict. A dot is a step the quiz does not ask.
TEST(ActionMeaningTest, AnswersAreTheTablesOrARulesOwn) {
  const struct {
    const char* line;
    const char* answers;
  } cases[] = {
      {"3*(7-2)#", ".>>.>.<=<="}, {"7/(2-2)#", ".>>.>.<=<"}, {"1+#", ".><"},  {"-5#", ">.<"},
      {"1+2)#", ".>.<>!"},        {"(1+2#", ">.>.<!"},       {"1 2#", "..!"}, {"1+2", ".>.."}};
  for (const auto& c : cases) {
    std::string answers;
    for (const RecordedStep& step : recording_of(c.line).steps) {
      answers += right_answer(step.step).value_or('.');
    }
    EXPECT_EQ(answers, c.answers) << c.line;
  }
}

// Every action's words are whole: each placeholder the table's row has is
// filled with the part of the step it names, for the trace, the stepper's
// reason and the verdict alike.
TEST(ActionMeaningTest, EveryActionHasItsWordsFilled) {
  Step step;
  step.incoming = '*';
  step.top = '+';
  step.operation = {'-', 7, 2, 5};
  step.value = 15;
  step.count = 2;
  for (auto action = Step::Action::literal; action <= Step::Action::no_terminator;
       action = static_cast<Step::Action>(static_cast<int>(action) + 1)) {
    step.action = action;
    const std::string words = action_in_words(step);
    const std::string rule = rule_words(step);
    const auto number = static_cast<int>(action);
    EXPECT_FALSE(words.empty()) << number;
    for (const std::string& text : {words, rule, verdict_words(step)}) {
      EXPECT_EQ(text.find('%'), std::string::npos) << number << ": " << text;
    }
    EXPECT_EQ(rule.empty(), !right_answer(step).has_value())
        << number << ": a step the quiz asks says why";
    EXPECT_EQ(is_verdict(step), !verdict_words(step).empty()) << number;
  }
  step.action = Step::Action::apply;
  EXPECT_EQ(action_in_words(step), "apply 7-2=5");
  EXPECT_EQ(rule_words(step), "reduce first: 7-2");
  // A negative operand in parentheses, as the line rewritten writes it; the
  // value after = as it stands.
  step.operation = {'-', -7, -2, -5};
  EXPECT_EQ(action_in_words(step), "apply (-7)-(-2)=-5");
  EXPECT_EQ(rule_words(step), "reduce first: (-7)-(-2)");
  step.operation = {'+', 1, -1, 0};
  EXPECT_EQ(action_in_words(step), "apply 1+(-1)=0");
  step.action = Step::Action::values_at_end;
  EXPECT_EQ(action_in_words(step), "# meets the marker with 2 values, not one: not valid");
  step.count = 0;
  EXPECT_EQ(action_in_words(step), "# meets the marker with no value: not valid");
}

}  // namespace
}  // namespace orvane
