// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/rewrite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/eval_state.h"
#include "recording_test_support.h"

namespace orvane {
namespace {

// Records `line` (the messages untranslated) and resets.
using test::recording_of;

struct RewriteCase {
  std::string line;
  std::vector<std::string> rewritten;
};

void PrintTo(const RewriteCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class RewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(RewriteTest, LineAfterEachOperation) {
  EXPECT_EQ(rewritten_lines(recording_of(GetParam().line)), GetParam().rewritten);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RewriteTest,
    ::testing::Values(
        RewriteCase{"3*(7-2)#", {"3*(7-2)", "= 3*5", "= 15"}},
        RewriteCase{"(4*3)-(4*2)#", {"(4*3)-(4*2)", "= 12-(4*2)", "= 12-8", "= 4"}},
        // The table stacks a "-" that comes over a "+": the rewrite shows the
        // order it really takes.
        RewriteCase{"1+2*3-4#", {"1+2*3-4", "= 1+6-4", "= 1+2", "= 3"}},
        RewriteCase{"1-(2-5)#", {"1-(2-5)", "= 1-(-3)", "= 4"}},
        // A chain of one precedence: + or - over + and * or / over * are
        // grouped from the right, + or - over - and * or / over / from the left.
        RewriteCase{"1+2-3#", {"1+2-3", "= 1+(-1)", "= 0"}},
        RewriteCase{"2*6/3#", {"2*6/3", "= 2*2", "= 4"}},
        RewriteCase{"8-4-2#", {"8-4-2", "= 4-2", "= 2"}},
        RewriteCase{"8-4+2#", {"8-4+2", "= 4+2", "= 6"}},
        RewriteCase{"8/4/2#", {"8/4/2", "= 2/2", "= 1"}}, RewriteCase{"2-5#", {"2-5", "= -3"}},
        RewriteCase{"1 + 2 # 3", {"1+2", "= 3"}},  // what the evaluator skips is not shown
        RewriteCase{"1/3#", {"1/3", "= 0.3333333333333333"}}, RewriteCase{"((5))#", {"((5))"}},
        RewriteCase{"7/(2-2)#", {"7/(2-2)", "= 7/0", "division by zero"}},
        RewriteCase{"(1+2#", {"(1+2", "= (3", "unbalanced parentheses"}},
        RewriteCase{"1+2)#", {"1+2)", "= 3)", "unbalanced parentheses"}},
        RewriteCase{"-5#", {"-5", "not a valid expression"}},
        RewriteCase{"3.14#", {"3 14", "not a valid expression"}},
        RewriteCase{"1+2", {"1+2", "no terminator"}},
        // Where values and operators do not alternate, what is stacked stands
        // in the line's order, and a blank typed where it tells two items apart.
        // A lone value's parentheses go, however deep; a negative zero inside
        // the line keeps its own.
        RewriteCase{"((2+3))#", {"((2+3))", "= 5"}},
        RewriteCase{"1+0*(0-1)#", {"1+0*(0-1)", "= 1+0*(-1)", "= 1+(-0)", "= 1"}},
        // What the evaluator skips is not named in the rewrite.
        RewriteCase{"3$4#", {"3 4", "not a valid expression"}},
        RewriteCase{"2*\xe4\xb8\xad"
                    "3#",
                    {"2*3", "= 6"}},
        RewriteCase{")(0+5)#", {")(0+5)", "= )5", "unbalanced parentheses"}},
        RewriteCase{"- 85*996#", {"- 85*996", "= - 84660", "not a valid expression"}},
        RewriteCase{"2 (3)+1+007#", {"2 (3)+1+007", "= 2 3+8", "= 2 11", "not a valid expression"}},
        RewriteCase{"3 (0-5)#", {"3 (0-5)", "= 3 (-5)", "not a valid expression"}},
        RewriteCase{"1+/2#",
                    {"1+/2",
                     "The syntax check refuses column 3: the operator / right after the "
                     "operator +, two operators in a row."}}));

// The stepper's "Now:": the line after the step shown, no pair dropped
// before the evaluator drops it; at a verdict, as the verdict found it.
TEST(RewriteTest, LineNowAfterEachStep) {
  const struct {
    const char* line;
    std::size_t step;
    const char* now;
  } cases[] = {{"((2)#", 0, "((2)"},       {"3*(7-2)#", 6, "3*(5)"}, {"3*(7-2)#", 7, "3*5"},
               {"2*7/0+1#", 5, "2*7/0+1"}, {"1+#", 2, "1+"},         {"1+2)#", 5, "3)"},
               {"- 85*996#", 4, "- 84660"}};
  for (const auto& c : cases) {
    const Recording recording = recording_of(c.line);
    ASSERT_LT(c.step, recording.steps.size()) << c.line;
    EXPECT_EQ(line_now(recording, c.step), c.now) << c.line << " step " << c.step + 1;
  }
}

// A rewritten line, read back: values with signs, fractions and exponents,
// the four operators and parentheses, the usual precedence, left to right.
class LineReader {
 public:
  explicit LineReader(const std::string& text) : text_(text) {}
  long double value() {
    const long double result = sum();
    EXPECT_EQ(at_, text_.size()) << text_;
    return result;
  }

 private:
  long double sum() {
    long double result = product();
    while (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
      const char op = text_[at_++];
      const long double right = product();
      result = op == '+' ? result + right : result - right;
    }
    return result;
  }
  long double product() {
    long double result = factor();
    while (at_ < text_.size() && (text_[at_] == '*' || text_[at_] == '/')) {
      const char op = text_[at_++];
      const long double right = factor();
      result = op == '*' ? result * right : result / right;
    }
    return result;
  }
  long double factor() {
    if (at_ < text_.size() && text_[at_] == '(') {
      ++at_;
      const long double inner = sum();
      EXPECT_EQ(text_[at_], ')') << text_;
      ++at_;
      return inner;
    }
    char* end = nullptr;
    const long double number = std::strtold(text_.c_str() + at_, &end);
    EXPECT_NE(end, text_.c_str() + at_) << "a number at " << at_ << " of " << text_;
    at_ = static_cast<std::size_t>(end - text_.c_str());
    return number;
  }

  std::string text_;
  std::size_t at_ = 0;
};

// Returns a valid line of literals, the four operators and parentheses.
std::string random_line(std::mt19937& random, int depth = 0) {
  std::uniform_int_distribution<int> literal(0, 999);
  std::uniform_int_distribution<int> choice(0, 5);
  std::string line;
  const int terms = 1 + choice(random) % 3;
  for (int term = 0; term < terms; ++term) {
    if (term > 0) line += "+-*/"[choice(random) % 4];
    if (depth < 3 && choice(random) == 0) {
      line += "(" + random_line(random, depth + 1) + ")";
    } else {
      line += std::to_string(literal(random));
    }
  }
  return line;
}

// Every rewritten line gives the line's value, read back on its own: the
// rewrite shows exactly what is left to compute.
TEST(RewriteTest, EveryRewrittenLineGivesTheAnswer) {
  std::mt19937 random(20261224);
  int done = 0;
  for (int i = 0; i < 5000; ++i) {
    const std::string line = random_line(random) + "#";
    const Recording recording = recording_of(line);
    if (recording.outcome != OUTCOME_DONE) continue;
    ++done;
    for (const std::string& rewritten : rewritten_lines(recording)) {
      const std::string expression = rewritten.starts_with("= ") ? rewritten.substr(2) : rewritten;
      const long double value = LineReader(expression).value();
      EXPECT_NEAR(static_cast<double>(value), recording.result,
                  1e-9 * std::max(1.0, std::fabs(recording.result)))
          << line << " as " << rewritten;
    }
  }
  EXPECT_GT(done, 3000);
}

// A line of the rewrite takes the rows of a narrow window between its
// items: before an operator, never inside a value, a negative value's sign
// or an exponent's; a value wider than the row alone is broken at its edge;
// words are broken as words.
TEST(RewriteTest, RowsBreakBetweenItems) {
  const struct {
    const char* line;
    std::size_t columns;
    std::vector<std::string> rows;
  } cases[] = {
      {"= 1+(-4.545454545454545)+(-9)", 22, {"= 1", "+(-4.545454545454545)", "+(-9)"}},
      {"= 1+(-4.545454545454545)+(-9)", 20, {"= 1", "+(-4.545454545454545", ")+(-9)"}},
      {"= 1+(-4.545454545454545)+(-9)", 30, {"= 1+(-4.545454545454545)+(-9)"}},
      {"= 5.291604040400441e+30*2", 23, {"= 5.291604040400441e+30", "*2"}},
      {"= 12345678901234567890", 8, {"= 123456", "78901234", "567890"}},
      {"- 85*996", 4, {"- 85", "*996"}},
      {"2 (3)+1+007", 6, {"2 (3)", "+1+007"}},
      {"division by zero", 10, {"division", "by zero"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rewrite_rows(c.line, c.columns, AmbiguousWidth::narrow), c.rows)
        << c.line << " in " << c.columns;
  }
}

}  // namespace
}  // namespace orvane
