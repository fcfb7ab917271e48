// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "engine_test_support.h"
#include "learn/trace_layout.h"

namespace orvane {
namespace {

// Traces `line` (the messages untranslated, as in the C locale) and resets.
TraceTable table_of_line(const std::string& line) {
  return test::on_line(line, [] { return trace_table(Recorder().evaluate()); });
}

// The table as it is written off a terminal, from its header on.
std::vector<std::string> table_of(const std::string& line) {
  const TraceText text = lay_out(table_of_line(line), std::nullopt, TraceStyle{"~"});
  const auto from = static_cast<std::ptrdiff_t>(text.block_start(text.header));
  return {text.lines.begin() + from, text.lines.end()};
}

TEST(TraceTest, EveryStepOfALineAsARow) {
  EXPECT_EQ(table_of("3*(7-2)#"),
            (std::vector<std::string>{
                "Step  Operators  Operands  Rest      Entry  Action",
                "1     #                    3*(7-2)#         push the literal 3",
                "2     #          3         *(7-2)#   >      push *",
                "3     #*         3         (7-2)#    <      push ( : ( is always stacked",
                "4     #*(        3         7-2)#            push the literal 7",
                "5     #*(        3 7       -2)#      >      push -",
                "6     #*(-       3 7       2)#              push the literal 2",
                "7     #*(-       3 7 2     )#        <      apply 7-2=5",
                "8     #*(        3 5       )#        =      remove the pair ( )",
                "9     #*         3 5       #         <      apply 3*5=15",
                "10    #          15        #         =      # meets the marker: result 15"}));
}

// The legend says which moment a row shows, and what surprises in this
// table.
TEST(TraceTest, LegendSaysWhatARowShows) {
  const std::string legend = trace_legend();
  EXPECT_TRUE(legend.starts_with("Each row shows the stacks as its step finds them. Entry:"));
  EXPECT_NE(legend.find(grouping_sentence()), std::string::npos);
  EXPECT_NE(legend.find("Row ( is never read"), std::string::npos);
  EXPECT_TRUE(table_of_line("1#").legend.empty()) << "the caller adds it";
}

// The grouping sentence says of every pair of one precedence what the table
// does: the pairs "A or B over C" of its first clause are stacked (>), those
// of its second reduce first (<), and no pair is left out.
TEST(TraceTest, GroupingSentenceHoldsToTheTable) {
  const std::string sentence = grouping_sentence();
  const std::size_t between = sentence.find("; ");
  ASSERT_NE(between, std::string::npos) << sentence;
  const auto entry = [](char incoming, char top) {
    return precedence_table[operator_index(incoming)][operator_index(top)];
  };
  std::set<std::pair<char, char>> named;
  for (const auto& [clause, said] :
       {std::pair{sentence.substr(0, between), '>'}, std::pair{sentence.substr(between), '<'}}) {
    const std::regex pair_pattern(R"(([-+*/]) or ([-+*/]) over ([-+*/]))");
    for (std::sregex_iterator it(clause.begin(), clause.end(), pair_pattern), end; it != end;
         ++it) {
      const char top = (*it)[3].str()[0];
      for (const char incoming : {(*it)[1].str()[0], (*it)[2].str()[0]}) {
        EXPECT_EQ(entry(incoming, top), said) << incoming << " over " << top << ": " << clause;
        named.emplace(incoming, top);
      }
    }
  }
  for (const char* chain : {"+-", "*/"}) {
    for (const char top : {chain[0], chain[1]}) {
      for (const char incoming : {chain[0], chain[1]}) {
        EXPECT_EQ(named.count({incoming, top}), 1U) << incoming << " over " << top;
      }
    }
  }
}

// What the evaluator skips, blanks and tabs aside, is named once per run in
// the next step's action, bytes outside printable ASCII as escapes.
TEST(TraceTest, SkippedCharactersAreNamed) {
  const struct {
    const char* line;
    std::size_t row;
    const char* action;
  } cases[] = {{"3$4#", 2, "push the literal 4; skipped $"},
               {"2*\xe4\xb8\xad"
                "3#",
                3, "push the literal 3; skipped \\xe4\\xb8\\xad"},
               {"1 + 2 #", 2, "push +"},
               {"1 x+ y2#", 2, "push +; skipped x"},
               {"3.14#", 2, "push the literal 14; skipped ."},
               {"12ab", 2, "the line ends before a #: no terminator; skipped ab"}};
  for (const auto& c : cases) {
    const TraceTable table = table_of_line(c.line);
    ASSERT_GE(table.rows.size(), c.row) << c.line;
    EXPECT_EQ(table.rows[c.row - 1][action_column], c.action) << c.line;
  }
}

struct VerdictCase {
  std::string line;
  std::string last;  // the last row's entry and action, from the entry column on
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class TraceVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

// The row that decides says why, and no row follows it.
TEST_P(TraceVerdictTest, LastRowSaysWhy) {
  const std::vector<std::string> table = table_of(GetParam().line);
  ASSERT_GE(table.size(), 2U);
  const std::size_t entry_at = table[0].find("Entry");
  EXPECT_EQ(table.back().substr(entry_at), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, TraceVerdictTest,
    ::testing::Values(
        VerdictCase{"7/0#", "<      apply 7/0: division by zero"},
        VerdictCase{"(1+2#",
                    "<      # meets an open ( : unbalanced parentheses, by a rule of its own"},
        VerdictCase{"1+2)#", "E      # meets a ) that no ( opened: unbalanced parentheses"},
        VerdictCase{"1+2", "       the line ends before a #: no terminator"},
        VerdictCase{"-5#", "<      - lacks an operand: not a valid expression"},
        VerdictCase{"3.14#", "=      # meets the marker with 2 values, not one: not valid"},
        VerdictCase{"(1)(2)#", "=      # meets the marker with 2 values, not one: not valid"},
        VerdictCase{"abc#", "=      # meets the marker with no value: not valid; skipped abc"},
        VerdictCase{"12#34", "=      # meets the marker: result 12"}));

// An additive operator over "+" is stacked, over "-" it reduces first: the
// rows show the two groupings.
TEST(TraceTest, GroupingTheTableGives) {
  const std::vector<std::string> sum = table_of("1+2+3#");
  EXPECT_TRUE(sum[4].starts_with("4     #+         1 2       +3#     >      push +")) << sum[4];
  EXPECT_TRUE(sum[6].ends_with("apply 2+3=5")) << sum[6];
  const std::vector<std::string> difference = table_of("1-2-3#");
  EXPECT_TRUE(difference[4].ends_with("<      apply 1-2=-1")) << difference[4];
  EXPECT_TRUE(difference[5].ends_with(">      push -")) << difference[5];
}

struct RefusalCase {
  std::string line;
  std::string refusal;
  std::string shown;
  std::size_t caret;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << shown_bytes(c.line); }

class TraceRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The column is the byte's place in the line; the caret stands under it as
// the line is shown, escapes at their shown width.
TEST_P(TraceRefusalTest, ColumnAndCaret) {
  const TraceTable table = table_of_line(GetParam().line);
  EXPECT_EQ(table.refusal, GetParam().refusal);
  EXPECT_EQ(table.refused_line, GetParam().shown);
  EXPECT_EQ(table.caret_column, GetParam().caret);
  EXPECT_TRUE(table.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TraceRefusalTest,
    ::testing::Values(
        RefusalCase{"1+/2#",
                    "The syntax check refuses column 3: the operator / right after the operator "
                    "+, two operators in a row.",
                    "1+/2#", 2},
        RefusalCase{"1#2(",
                    "The syntax check refuses column 4: ( right after the digit 2, a literal "
                    "right before an opening parenthesis.",
                    "1#2(", 3},
        RefusalCase{"\t\xe4\xb8\xad()#",
                    "The syntax check refuses column 6: ( right before ), an empty pair of "
                    "parentheses.",
                    "\\t\\xe4\\xb8\\xad()#", 15},
        RefusalCase{"\\x01+/2#",
                    "The syntax check refuses column 6: the operator / right after the operator "
                    "+, two operators in a row.",
                    "\\\\x01+/2#", 6},
        RefusalCase{"(1)2#",
                    "The syntax check refuses column 4: the digit 2 right after ), a literal "
                    "right after a closing parenthesis.",
                    "(1)2#", 3},
        RefusalCase{"(-1)#",
                    "The syntax check refuses column 2: the operator - right after (, an "
                    "operator just inside a parenthesis.",
                    "(-1)#", 1},
        RefusalCase{"(1+)#",
                    "The syntax check refuses column 4: ) right after the operator +, an "
                    "operator just inside a parenthesis.",
                    "(1+)#", 3}));

// A byte outside printable ASCII in the line shows as its escape in the
// rest of the line, so no line can break the table.
TEST(TraceTest, BytesInTheLineAsShown) {
  const std::vector<std::string> rows = table_of("1\xb3+2#");
  EXPECT_TRUE(rows[1].find("1\\xb3+2#") != std::string::npos) << rows[1];
}

// The rest of the line ends at its first "#", where the evaluation ends; a
// value keeps its own text on the stack, -0 apart from the 0 it replaced.
TEST(TraceTest, RestAndStackAsTheyStand) {
  EXPECT_EQ(table_of_line("1#2#").rows[0][rest_column], "1#");
  const TraceTable negative_zero = table_of_line("0/(0-1)#");
  EXPECT_EQ(negative_zero.rows.back()[operand_column], "-0");
  EXPECT_EQ(negative_zero.rows.front()[operand_column], "");
}

}  // namespace
}  // namespace orvane
