// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/display_width.h"
#include "engine/eval_state.h"
#include "fake_terminal.h"

namespace orvane {
namespace {

// Traces `line` (the messages untranslated, as in the C locale) and resets.
TraceText trace_of(const std::string& line, std::optional<std::size_t> columns = std::nullopt) {
  Trace trace("~", AmbiguousWidth::narrow);
  g_input = line.c_str();
  TraceText text = trace.evaluate(columns);
  reset_state();
  return text;
}

// The table alone, from its header on.
std::vector<std::string> table_of(const std::string& line) {
  const TraceText text = trace_of(line);
  return {text.lines.begin() + static_cast<std::ptrdiff_t>(text.header), text.lines.end()};
}

TEST(TraceTest, EveryStepOfALineAsARow) {
  EXPECT_EQ(
      table_of("3*(7-2)#"),
      (std::vector<std::string>{
          "Step  Operators  Operands  Rest of the line  Entry  Action",
          "1     #                    3*(7-2)#                 push the literal 3",
          "2     #          3         *(7-2)#           >      push *",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, too long for a line
          "3     #*         3         (7-2)#            <      push ( : an opening parenthesis "
          "is always stacked",
          "4     #*(        3         7-2)#                    push the literal 7",
          "5     #*(        3 7       -2)#              >      push -",
          "6     #*(-       3 7       2)#                      push the literal 2",
          "7     #*(-       3 7 2     )#                <      apply 7-2=5",
          "8     #*(        3 5       )#                =      remove the pair ( )",
          "9     #*         3 5       #                 <      apply 3*5=15",
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one row, too long for a line
          "10    #          15        #                 =      the terminator meets the marker: "
          "the result is 15"}));
}

// The legend comes once per run, before the first table; a refusal has none.
TEST(TraceTest, LegendBeforeTheFirstTableOnly) {
  Trace trace("~", AmbiguousWidth::narrow);
  std::vector<TraceText> texts;
  for (const char* line : {"1+/2#", "1#", "2#"}) {
    g_input = line;
    texts.push_back(trace.evaluate(std::nullopt));
    reset_state();
  }
  EXPECT_EQ(texts[0].header, TraceText::npos);
  ASSERT_EQ(texts[1].header, 1U);
  EXPECT_TRUE(texts[1].lines[0].starts_with("Entry: the table's row is the incoming character"));
  EXPECT_EQ(texts[2].header, 0U);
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
                    "<      the terminator meets an open ( : unbalanced parentheses (a rule of its "
                    "own, whatever the entry)"},
        VerdictCase{"1+2)#",
                    "E      the terminator meets a ) that no ( opened: unbalanced parentheses"},
        VerdictCase{"1+2", "       the line ends before a terminator #: no terminator"},
        VerdictCase{"-5#", "<      - lacks one of its two operands: not a valid expression"},
        VerdictCase{"3.14#",
                    "=      the terminator meets the marker with 2 values, not one: not a valid "
                    "expression"},
        VerdictCase{"(1)(2)#",
                    "=      the terminator meets the marker with 2 values, not one: not a valid "
                    "expression"},
        VerdictCase{"abc#",
                    "=      the terminator meets the marker with no value: not a valid expression"},
        VerdictCase{"12#34", "=      the terminator meets the marker: the result is 12"}));

// An additive operator over "+" is stacked, over "-" it reduces first: the
// rows show the two groupings.
TEST(TraceTest, GroupingTheTableGives) {
  const std::vector<std::string> sum = table_of("1+2+3#");
  EXPECT_TRUE(sum[4].starts_with("4     #+         1 2       +3#               >      push +"))
      << sum[4];
  EXPECT_TRUE(sum[6].ends_with("apply 2+3=5")) << sum[6];
  const std::vector<std::string> difference = table_of("1-2-3#");
  EXPECT_TRUE(difference[4].ends_with("<      apply 1-2=-1")) << difference[4];
  EXPECT_TRUE(difference[5].ends_with(">      push -")) << difference[5];
}

struct RefusalCase {
  std::string line;
  std::vector<std::string> lines;
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << shown_bytes(c.line); }

class TraceRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// The column is the byte's place in the line; the caret stands under it as
// the line is shown, escapes at their shown width.
TEST_P(TraceRefusalTest, ColumnAndCaret) {
  EXPECT_EQ(trace_of(GetParam().line).lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TraceRefusalTest,
    ::testing::Values(
        RefusalCase{"1+/2#",
                    {"The syntax check refuses column 3: the operator / right after the operator "
                     "+, two operators in a row.",
                     "  1+/2#", "    ^"}},
        RefusalCase{"1#2(",
                    {"The syntax check refuses column 4: ( right after the digit 2, a literal "
                     "right before an opening parenthesis.",
                     "  1#2(", "     ^"}},
        RefusalCase{"\t\xe4\xb8\xad()#",
                    {"The syntax check refuses column 6: ( right before ), an empty pair of "
                     "parentheses.",
                     "  \\t\\xe4\\xb8\\xad()#", "                 ^"}},
        RefusalCase{"(1)2#",
                    {"The syntax check refuses column 4: the digit 2 right after ), a literal "
                     "right after a closing parenthesis.",
                     "  (1)2#", "     ^"}},
        RefusalCase{"(-1)#",
                    {"The syntax check refuses column 2: the operator - right after (, an "
                     "operator just inside a parenthesis.",
                     "  (-1)#", "   ^"}},
        RefusalCase{"(1+)#",
                    {"The syntax check refuses column 4: ) right after the operator +, an "
                     "operator just inside a parenthesis.",
                     "  (1+)#", "     ^"}}));

// Every byte outside printable ASCII is shown as an escape, so no line can
// break the table; the trace's values are the shortest that read back.
TEST(TraceTest, BytesAndValuesAsShown) {
  EXPECT_EQ(shown_bytes("1 + 2#"), "1 + 2#");
  EXPECT_EQ(shown_bytes("\t\r\n\x01\x7f\x9f\xff\\"), "\\t\\r\\n\\x01\\x7f\\x9f\\xff\\");
  EXPECT_EQ(shown_value(15), "15");
  EXPECT_EQ(shown_value(1.0 / 3), "0.3333333333333333");
  EXPECT_EQ(shown_value(1e200), "1e+200");
  EXPECT_EQ(shown_value(-2147483648.0), "-2147483648");
  EXPECT_EQ(shown_value(std::numeric_limits<double>::infinity()), "inf");
  EXPECT_EQ(shown_value(-std::numeric_limits<double>::infinity()), "-inf");
  EXPECT_EQ(shown_value(std::nan("")), "nan");
  const std::vector<std::string> rows = table_of("1\xb3+2#");
  EXPECT_TRUE(rows[1].find("1\\xb3+2#") != std::string::npos) << rows[1];
}

// On a narrow window no line is wider than it: the rest of the line is cut
// first, marked, then what is still too wide.
TEST(TraceTest, NarrowWindowCutsTheRestOfTheLineFirst) {
  const std::string line = "(1+2)*(3+4)*(5+6)*(7+8)#";
  const TraceText whole = trace_of(line);
  const TraceText cut = trace_of(line, 100);  // 113 columns wide uncut
  ASSERT_EQ(cut.lines.size(), whole.lines.size());
  bool marked = false;
  for (std::size_t i = cut.header; i < cut.lines.size(); ++i) {
    EXPECT_LE(display_width(cut.lines[i], AmbiguousWidth::narrow), 100U) << cut.lines[i];
    marked = marked || cut.lines[i].find('~') != std::string::npos;
  }
  EXPECT_TRUE(marked);
  EXPECT_NE(cut.lines[cut.header + 1].find("  (1+2)*(3+4~  <  "), std::string::npos)
      << cut.lines[cut.header + 1];
  const TraceText narrowest = trace_of(line, 20);
  for (std::size_t i = narrowest.header; i < narrowest.lines.size(); ++i) {
    EXPECT_LE(display_width(narrowest.lines[i], AmbiguousWidth::narrow), 20U) << narrowest.lines[i];
  }
  EXPECT_NE(whole.lines[whole.header + 1].find(line), std::string::npos) << "uncut without a width";
}

TEST(TraceTest, RowsOfText) {
  const AmbiguousWidth narrow = AmbiguousWidth::narrow;
  EXPECT_EQ(rows_of("", 80, narrow), 0U);
  EXPECT_EQ(rows_of("a\n\nb\n", 80, narrow), 3U);
  EXPECT_EQ(rows_of(std::string(81, 'x') + "\n", 80, narrow), 2U);
  EXPECT_EQ(rows_of(std::string(160, 'x') + "\n", 80, narrow), 2U);
  EXPECT_EQ(rows_of("\u2026\u2026", 3, narrow), 1U);
  EXPECT_EQ(rows_of("\u2026\u2026", 3, AmbiguousWidth::wide), 2U);
}

// A table taller than the window stops after each windowful; the header comes
// again atop the next, and the last leaves room for the answer.
TEST(TraceTest, TallTableStopsAfterEachWindowful) {
  test::FakeTerminal terminal("");
  terminal.window_ = WindowSize{80, 10};
  TraceText text;
  text.header = 0;
  for (int i = 0; i < 20; ++i) text.lines.push_back(std::to_string(i));
  write_trace(terminal, text, true, "banner\nline\n", AmbiguousWidth::narrow);
  EXPECT_EQ(terminal.output(),
            "0\n1\n2\n3\n4\n5\n6\n<more Press any key to see more . . .>"
            "0\n7\n8\n9\n10\n11\n12\n13\n14\n<more Press any key to see more . . .>"
            "0\n15\n16\n17\n18\n<more Press any key to see more . . .>"
            "0\n19\n");
  test::FakeTerminal unpaged("");
  unpaged.window_ = WindowSize{80, 10};
  write_trace(unpaged, text, false, "", AmbiguousWidth::narrow);
  EXPECT_EQ(unpaged.output().find("<more"), std::string::npos);
}

}  // namespace
}  // namespace orvane
