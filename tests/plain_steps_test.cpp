// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/plain_steps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "recording_test_support.h"

namespace orvane {
namespace {

using test::recording_of;

// The answers a typed line gives, in symbols and in words.
TEST(PlainAnswerTest, SymbolsAndWords) {
  // Surrounding blanks and letter case do not matter, and a word stands for the same answer as its
  // symbol. Both "pair" and "end" mean '='. Blanks inside a word, a doubled symbol, an unlisted
  // word and an empty line give no answer rather than an error verdict.
  const struct {
    const char* typed;
    std::optional<char> answer;
  } cases[] = {
      {">", '>'},           {" < ", '<'},           {"=", '='},
      {"!", '!'},           {"Stack", '>'},         {"REDUCE", '<'},
      {"pair", '='},        {"end", '='},           {"error", '!'},
      {"入栈", '>'},        {"归约", '<'},          {"配对", '='},
      {"结束", '='},        {"错误", '!'},          {"", std::nullopt},
      {">>", std::nullopt}, {"push", std::nullopt}, {"st ack", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(plain_answer(c.typed), c.answer) << '"' << c.typed << '"';
}

// A verdict, the line's end, what was skipped and a stack emptied, each said.
TEST(PlainStepTest, VerdictsAndTheLinesEnd) {
  const Recording zero = recording_of("4/0#");
  // The step index counts from 0 while the text counts from 1, so index 3 is step 4. The division
  // has already taken 4 and 0 when it is refused, hence no operands remain.
  EXPECT_EQ(plain_step(zero, 3),
            "Step 4 of 4. Reads # at column 4. Row #, column /: entry <. Action: apply 4/0: "
            "division by zero. Operators: #. Operands: none.");
  // The line has five characters, so its end is column 6, and the skipped $ is reported by the
  // step that follows it.
  const Recording open = recording_of("(12 $");
  EXPECT_EQ(plain_step(open, 1),
            "Step 2 of 3. Reads 12 at column 2. Action: push the literal 12. Operators: # (. "
            "Operands: 12.");
  EXPECT_EQ(plain_step(open, 2),
            "Step 3 of 3. Reaches the line's end at column 6. Passes over $. Action: the line "
            "ends before a #: "
            "no terminator. Operators: # (. Operands: 12.");
  // The question names the row and column but holds back the entry, which is the answer.
  EXPECT_EQ(plain_question(zero, 1),
            "Step 2 of 4. Reads / at column 2. Row /, column #: what does this step do? Answer "
            ">, <, = or !, or stack, reduce, pair or error:");
}

}  // namespace
}  // namespace orvane
