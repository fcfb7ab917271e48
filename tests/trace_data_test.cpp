// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/trace_data.h"

#include <gtest/gtest.h>

#include <string>

#include "recording_test_support.h"

namespace orvane {
namespace {

using test::recording_of;

// A line's object whole: every key, a rule that decides, the stacks after
// each step, the answer's text as given.
TEST(TraceJsonTest, ObjectOfALine) {
  // The raw strings need the delimiter j because "read":")" holds the )" that would end a plain
  // one. In the input, ) is at column 5, after a blank and a $, yet only the $ is listed as
  // skipped. Steps 6 and 7 both read the # at column 8, since applying an operator does not use up
  // the character. The number 4 and the answer "2.0000" are passed in, so the answer can differ in
  // form from the value 2.
  EXPECT_EQ(
      trace_json(recording_of("(1 $)*2#"), 4, "2.0000"),
      R"j({"format":"orvane-trace/1","number":4,"line":"(1 $)*2#","line_hex":"283120242)j"
      R"j(92a3223","refused":null,"initial":{"operators":"#","operands":[]},"steps":[)j"
      R"j({"step":1,"column":1,"read":"(","skipped":null,"entry":"<","rule":"open_always_stacked",)j"
      R"j("action":"stack_open","value":null,"operation":null,"count":null,"operators":"#(",)j"
      R"j("operands":[]},)j"
      R"j({"step":2,"column":2,"read":"1","skipped":null,"entry":null,"rule":null,)j"
      R"j("action":"literal","value":1,"operation":null,"count":null,"operators":"#(",)j"
      R"j("operands":[1]},)j"
      R"j({"step":3,"column":5,"read":")","skipped":"$","entry":"=","rule":null,)j"
      R"j("action":"remove_pair","value":null,"operation":null,"count":null,"operators":"#",)j"
      R"j("operands":[1]},)j"
      R"j({"step":4,"column":6,"read":"*","skipped":null,"entry":">","rule":null,)j"
      R"j("action":"stack","value":null,"operation":null,"count":null,"operators":"#*",)j"
      R"j("operands":[1]},)j"
      R"j({"step":5,"column":7,"read":"2","skipped":null,"entry":null,"rule":null,)j"
      R"j("action":"literal","value":2,"operation":null,"count":null,"operators":"#*",)j"
      R"j("operands":[1,2]},)j"
      R"j({"step":6,"column":8,"read":"#","skipped":null,"entry":"<","rule":null,)j"
      R"j("action":"apply","value":null,"operation":{"op":"*","left":1,"right":2,"value":2},)j"
      R"j("count":null,"operators":"#","operands":[2]},)j"
      R"j({"step":7,"column":8,"read":"#","skipped":null,"entry":"=","rule":null,)j"
      R"j("action":"result","value":2,"operation":null,"count":null,"operators":"#",)j"
      R"j("operands":[2]}],"outcome":"value","value":2,"answer":"2.0000"})j"
      "\n");
}

// Verdicts and refusals carry what they came to; the texts are escaped as
// JSON strings, the line's bytes as the trace shows them.
TEST(TraceJsonTest, VerdictsRefusalsAndEscapes) {
  // Only these fragments are looked for, so a case need not change when some other key does.
  struct Case {
    std::string line;
    std::string answer;
    std::vector<std::string> pieces;
  };
  for (const Case& c : {
           // Operands that are missing and a quotient that does not exist are null, not 0. (1-2)*0
           // is -1*0, and its negative zero keeps the sign. A refused line has no steps and no
           // initial stacks. In the last case the backslash, the byte ff and the tab are first
           // spelt \\, \xff and \t, then JSON doubles each backslash; line_hex keeps the exact
           // bytes, 5c ff 09 23.
           Case{"7/(2-2)#",
                "zero",
                {R"j("operation":{"op":"/","left":7,"right":0,"value":null})j",
                 R"j("outcome":"division_by_zero","value":null)j"}},
           Case{"1+#",
                "x",
                {R"j("operation":{"op":"+","left":null,"right":null,"value":null})j",
                 R"j("action":"missing_operands")j", R"j("outcome":"invalid")j"}},
           Case{"2 3#", "x", {R"j("action":"values_at_end")j", R"j("count":2,)j"}},
           Case{"(1-2)*0#", "x", {R"j("value":-0,)j"}},
           Case{"1+/2#",
                "say \"no\"\n\x1b",
                {R"j("refused":{"column":3,"why":"operator_after_operator"},"initial":null,)j",
                 R"j("steps":[])j", R"j("answer":"say \"no\"\u000a\u001b")j"}},
           Case{"\\\xff\t#", "x", {R"j("line":"\\\\\\xff\\t#","line_hex":"5cff0923")j"}},
       }) {
    const std::string json = trace_json(recording_of(c.line), 1, c.answer);
    for (const std::string& piece : c.pieces) EXPECT_NE(json.find(piece), json.npos) << json;
  }
}

// The tab-separated form: the header after the format's name; step 0 with
// the line and the stacks it starts with, then a row a step; a refused line
// in one row.
TEST(TraceTsvTest, RowsOfLines) {
  // The names fix the order of the 14 cells that the rows below follow.
  EXPECT_EQ(trace_tsv_header(),
            "# orvane-trace/1\nline\tstep\tcolumn\tread\tskipped\tentry\trule\taction\tleft\top\t"
            "right\tvalue\toperators\toperands\n");
  // Each row has 13 tabs, even where the last cells are empty, so that cells stay under their
  // names. The ) at column 7 takes two steps, applying 3-1 and then removing the pair, and so does
  // the #, applying 8/2 and then giving the result 4.
  EXPECT_EQ(trace_tsv(recording_of("8/(3-1)#"), 2),
            "2\t0\t\t8/(3-1)#\t\t\t\tline\t\t\t\t\t#\t\n"
            "2\t1\t1\t8\t\t\t\tliteral\t\t\t\t8\t#\t8\n"
            "2\t2\t2\t/\t\t>\t\tstack\t\t\t\t\t#/\t8\n"
            "2\t3\t3\t(\t\t<\topen_always_stacked\tstack_open\t\t\t\t\t#/(\t8\n"
            "2\t4\t4\t3\t\t\t\tliteral\t\t\t\t3\t#/(\t8 3\n"
            "2\t5\t5\t-\t\t>\t\tstack\t\t\t\t\t#/(-\t8 3\n"
            "2\t6\t6\t1\t\t\t\tliteral\t\t\t\t1\t#/(-\t8 3 1\n"
            "2\t7\t7\t)\t\t<\t\tapply\t3\t-\t1\t2\t#/(\t8 2\n"
            "2\t8\t7\t)\t\t=\t\tremove_pair\t\t\t\t\t#/\t8 2\n"
            "2\t9\t8\t#\t\t<\t\tapply\t8\t/\t2\t4\t#\t4\n"
            "2\t10\t8\t#\t\t=\t\tresult\t\t\t\t4\t#\t4\n");
  // A refused line puts the reason in the rule cell and the column of the offending character in
  // the column cell: tab, (, 1 and + come first, so ) is at 5. The tab in the line is written as
  // \t, since a real one would split the cell.
  EXPECT_EQ(trace_tsv(recording_of("\t(1+)#"), 3),
            "3\t0\t5\t\\t(1+)#\t\t\toperator_before_close\trefused\t\t\t\t\t\t\n");
}

}  // namespace
}  // namespace orvane
