// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/trace_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learn/trace_data.h"
#include "recording_test_support.h"

namespace orvane {
namespace {

// The program's own table of `lines`, as --trace-format=tsv writes it.
std::string table_of(const std::vector<std::string>& lines) {
  // The header goes in once, however many lines follow, so the result is one table and not several
  // put end to end.
  std::string table = trace_tsv_header();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Line numbers count from 1, which is why the edits below look for rows that start with
    // "\n1\t".
    table += trace_tsv(test::recording_of(lines[i]), i + 1);
  }
  return table;
}

// Returns `text` with its first `from` after `after` made `to`.
std::string edited(std::string text, const std::string& after, const std::string& from,
                   const std::string& to) {
  // The search for `from` begins where `after` begins, not past its end, so the two may share a
  // tab. If `after` is not there, the inner find gives npos and the outer one does too.
  const std::size_t at = text.find(from, text.find(after));
  // This check only records the failure and goes on; replace() then throws std::out_of_range for
  // npos, so a mistyped anchor cannot pass unnoticed.
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

// What the check of a table says, its lines joined.
std::string said(const std::string& table) {
  // A table with a fault has an empty report, so it comes out here as an empty string and not as a
  // message.
  std::string text;
  for (const std::string& line : check_report(check_trace(table))) text += line + "\n";
  return text;
}

// It takes ten steps: one each for 3, *, (, 7, - and 2; then ) applies 7-2 and removes the pair,
// and # applies 3*5 and gives 15. The step numbers and cells in the tests below depend on this.
const std::string line = "3*(7-2)#";
// Built from `line` at start-up. Objects of one file are initialised in the order they are
// defined, so this must stay below `line`.
const std::string right_table = table_of({line});

// A table of filled traces, each with what the check says of it.
TEST(TraceCheckTest, FilledTables) {
  struct Case {
    const char* name;
    std::string table;
    std::string said;
  };
  // Shared by the cases whose table must pass, the one with other spellings of the actions among
  // them.
  const std::string agrees = "line 1, 3*(7-2)#: every step agrees\n1 of 1 lines agree\n";
  for (const Case& c : {
           // Each edit is anchored at a row's line and step, since cells such as "\t>\t" occur in
           // several rows. In the case with Chinese actions, step 7 has the symbol < for "apply".
           // The ESC case expects the byte spelt out as \x1b, so that the report does not send it
           // raw to a terminal.
           Case{"all right", right_table, agrees},
           Case{"a wrong entry at step 5", edited(right_table, "\n1\t5\t", "\t>\t", "\t<\t"),
                "line 1, 3*(7-2)#: step 5, entry: '<' where the program has '>'\n"
                "0 of 1 lines agree\n"},
           Case{"an empty cell", edited(right_table, "\n1\t7\t", "\t3 5\n", "\t\n"),
                "line 1, 3*(7-2)#: step 7, operands: empty where the program has '3 5'\n"
                "0 of 1 lines agree\n"},
           Case{"something where the program has nothing",
                edited(right_table, "\n1\t1\t", "\tliteral\t\t", "\tliteral\t7\t"),
                "line 1, 3*(7-2)#: step 1, left: '7' where the program has nothing\n"
                "0 of 1 lines agree\n"},
           Case{"Chinese actions and symbols",
                edited(edited(edited(right_table, "\n1\t2\t", "\tstack\t", "\t入栈\t"), "\n1\t7\t",
                              "\tapply\t", "\t<\t"),
                       "\n1\t10\t", "\tresult\t", "\t结果\t"),
                agrees},
           Case{"values to four decimals", table_of({"7/3#"}),
                "line 1, 7/3#: every step agrees\n1 of 1 lines agree\n"},
           Case{"a missing row", right_table.substr(0, right_table.rfind("1\t10\t")),
                "line 1, 3*(7-2)#: step 10 is missing (the program takes 10 steps)\n"
                "0 of 1 lines agree\n"},
           Case{"a row too many", right_table + "1\t11\t8\t#\t\t=\t\tresult\t\t\t\t15\t#\t15\n",
                "line 1, 3*(7-2)#: step 11 is a row too many (the program takes 10 steps)\n"
                "0 of 1 lines agree\n"},
           Case{"an ESC in a cell", edited(right_table, "\n1\t3\t", "\t#*(\t", "\t\x1b[2J\t"),
                "line 1, 3*(7-2)#: step 3, operators: '\\x1b[2J' where the program has '#*('\n"
                "0 of 1 lines agree\n"},
       }) {
    EXPECT_EQ(said(c.table), c.said) << c.name;
    // The verdict must match the report's last line: true for "1 of 1", false for "0 of 1".
    EXPECT_EQ(all_agree(check_trace(c.table)), c.said.ends_with("1 of 1 lines agree\n")) << c.name;
  }
  // Only the value cell of step 4 changes. The operands cell holds the same number but ends in a
  // newline, not a tab, so the pattern passes it by. 2.33333 still rounds to 2.3333.
  const std::string close =
      edited(table_of({"7/3#"}), "\n1\t4\t", "\t2.3333333333333335\t", "\t2.33333\t");
  EXPECT_TRUE(all_agree(check_trace(close))) << said(close);
  // 2.3334 differs from the program's value in the fourth decimal, so it must count as wrong.
  const std::string off =
      edited(table_of({"7/3#"}), "\n1\t4\t", "\t2.3333333333333335\t", "\t2.3334\t");
  EXPECT_FALSE(all_agree(check_trace(off))) << said(off);
}

// The same table separated by blanks (aligned, with empty cells), by bars as
// in a Markdown table, and as a spreadsheet saves it (quotes, a leading ').
TEST(TraceCheckTest, SeparatorsAndQuotes) {
  // Rows have fewer cells than the header has names, as in step 1 with no entry, so a cell's place
  // in the line tells its column. Keep the spacing when changing a row. The single blank in "2 3"
  // does not split the cell.
  const std::string blanks =
      "line  step  column  read      entry  action       operators  operands\n"
      "1     0              2*3#            line         #\n"
      "1     1     1       2                literal      #          2\n"
      "1     2     2       *         >      stack        #*         2\n"
      "1     3     3       3                literal      #*         2 3\n"
      "1     4     4       #         <      apply        #          6\n"
      "1     5     4       #         =      result       #          6\n";
  EXPECT_EQ(said(blanks), "line 1, 2*3#: every step agrees\n1 of 1 lines agree\n");
  // Columns left out of the header, here `column` and `operators` among others, do not count
  // against the table.
  const std::string bars =
      "| line | step | read | entry | action | operands |\n"
      "| 1 | 0 | 2*3# | | line | |\n"
      "| 1 | 1 | 2 | | literal | 2 |\n"
      "| 1 | 2 | * | > | 入栈 | 2 |\n"
      "| 1 | 3 | 3 | | literal | 2 3 |\n"
      "| 1 | 4 | # | < | < | 6 |\n"
      "| 1 | 5 | # | = | = | 6 |\n";
  EXPECT_EQ(said(bars), "line 1, 2*3#: every step agrees\n1 of 1 lines agree\n");
  // Lines end in \r\n, and the \r must not stay in the last cell, or "2" would differ. The leading
  // ' is how a spreadsheet marks text, without which = would begin a formula.
  const std::string spreadsheet =
      "\"line\"\tstep\tread\tentry\toperands\r\n"
      "1\t0\t\"2*3#\"\t\t\r\n"
      "1\t1\t2\t\t2\r\n"
      "1\t2\t*\t'>\t2\r\n"
      "1\t3\t3\t\t\"2 3\"\r\n"
      "1\t4\t#\t'<\t6\r\n"
      "1\t5\t#\t'=\t\"6\"\r\n";
  EXPECT_EQ(said(spreadsheet), "line 1, 2*3#: every step agrees\n1 of 1 lines agree\n");
}

// A file that is no such table: where, and why.
TEST(TraceCheckTest, BrokenFiles) {
  struct Case {
    std::string table;
    std::size_t line;
    // A tab counts as one: "line\tstep\t" takes ten places, so 'colour' is at 11.
    std::size_t column;
    std::string what;
  };
  for (const Case& c : {
           Case{"", 0, 1, "no header of a trace table"},
           Case{"# only a comment\n\n", 2, 1, "no header of a trace table"},
           Case{"line\tstep\tcolour\n", 1, 11,
                "'colour' is no column of a trace table, or a second one"},
           Case{"line\tstep\n1\t0\n", 1, 1, "the header has no column 'read'"},
           Case{"line\tstep\tread\n1\tzero\t2#\n", 2, 3, "'zero' is no number of a line or a step"},
           Case{"line\tstep\tread\n1\t0\t2#\textra\n", 2, 8, "more cells than the header names"},
           Case{"line\tstep\tread\n1\t0\t\"2#\n", 2, 5, "a quote is left open"},
           Case{"line\tstep\tread\n1\t1\t2\n", 2, 1,
                "line 1 has no row 0 that gives its expression"},
       }) {
    const TraceCheck check = check_trace(c.table);
    // ASSERT and not EXPECT, because the lines below dereference the fault.
    ASSERT_TRUE(check.fault) << c.table;
    EXPECT_EQ(check.fault->what, c.what) << c.table;
    EXPECT_EQ(check.fault->line, c.line) << c.table;
    EXPECT_EQ(check.fault->column, c.column) << c.table;
    // An empty report therefore does not mean agreement; a caller has to look at the fault first.
    EXPECT_TRUE(check_report(check).empty());
  }
}

// A template's blanks must be filled: handed back as it was, it differs.
TEST(TraceCheckTest, TemplateBlanksMustBeFilled) {
  TsvBlanks blanks;
  blanks.set(tsv_action).set(tsv_operands);
  const std::string blank = trace_tsv_header() + trace_tsv(test::recording_of(line), 1, blanks);
  // Step 1's operands are blank too, as are cells in later steps, but a line's report stops at its
  // first difference.
  EXPECT_EQ(said(blank),
            "line 1, 3*(7-2)#: step 1, action: empty where the program has 'literal'\n"
            "0 of 1 lines agree\n");
  // Row 0 keeps even its action, though that column is blanked; without this row the check has no
  // expression to work from.
  EXPECT_NE(blank.find("1\t0\t\t3*(7-2)#\t\t\t\tline\t"), std::string::npos) << "row 0 is kept";
}

}  // namespace
}  // namespace orvane
