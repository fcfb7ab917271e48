// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/trace_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/eval_state.h"
#include "engine_test_support.h"

namespace orvane {
namespace {

// Returns the lines of `block` of `text`.
std::vector<std::string> block_of(const TraceText& text, std::size_t block) {
  const std::span<const std::string> lines = text.block(block);
  return {lines.begin(), lines.end()};
}

const TraceStyle style{"~", AmbiguousWidth::narrow};

// Traces `line` (the messages untranslated), with the legend, and resets.
TraceTable table_of(const std::string& line) {
  TraceTable table = test::on_line(line, [] { return trace_table(Recorder().evaluate()); });
  if (!table.refused()) table.legend = trace_legend();
  return table;
}

std::size_t width(const std::string& text) { return display_width(text, AmbiguousWidth::narrow); }

// Returns the action of a row as its lines show it, the row's own line left
// out, where the action stands under the row.
std::string action_below(const std::vector<std::string>& lines) {
  std::string action;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string part = lines[i];
    part.erase(0, part.find_first_not_of(' '));
    action += (action.empty() ? "" : " ") + part;
  }
  return action;
}

void expect_within(const TraceText& text, std::size_t columns) {
  for (const std::string& line : text.lines) EXPECT_LE(width(line), columns) << line;
}

// On an 80-column window the rows of short lines are one line each, as off
// a terminal: nothing is cut, nothing wraps.
TEST(TraceLayoutTest, ShortLinesFitEightyColumnsWhole) {
  for (const char* line : {"3*(7-2)#", "12/5#", "(1+2)*3#"}) {
    const TraceTable table = table_of(line);
    const TraceText fitted = lay_out(table, 80, style);
    const TraceText whole = lay_out(table, std::nullopt, style);
    for (std::size_t block = fitted.header; block < fitted.block_count(); ++block) {
      ASSERT_EQ(block_of(fitted, block).size(), 1U) << line << " block " << block;
      EXPECT_EQ(block_of(fitted, block), block_of(whole, block));
      EXPECT_LE(width(block_of(fitted, block)[0]), 80U) << block_of(fitted, block)[0];
    }
  }
}

// The cut's mark is "…" where the console holds it, "..." elsewhere (a
// Latin-1 terminal), its width counted before the layout.
TEST(TraceLayoutTest, EllipsisWhereTheConsoleHoldsIt) {
  EXPECT_EQ(trace_style(encoding_for("UTF-8")).ellipsis, "\u2026");
  EXPECT_EQ(trace_style(encoding_for("ISO-8859-1")).ellipsis, "...");
  EXPECT_EQ(trace_style(encoding_for("GBK")).ellipsis, "\u2026");
}

// Where the action has no room beside the data it goes under its row, whole,
// and the stacks and the rest stay whole and uncut: a long sum at 80
// columns, 3*(7-2)# at 40.
TEST(TraceLayoutTest, ActionUnderItsRowKeepsTheDataWhole) {
  const struct {
    const char* line;
    std::size_t columns;
  } cases[] = {{"1+2+3+4+5+6+7+8+9+10+11+12#", 80}, {"3*(7-2)#", 40}};
  for (const auto& c : cases) {
    const TraceTable table = table_of(c.line);
    const TraceText text = lay_out(table, c.columns, style);
    expect_within(text, c.columns);
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
      const std::vector<std::string>& lines = block_of(text, text.header + 1 + row);
      EXPECT_EQ(lines[0].find('~'), std::string::npos) << lines[0];
      for (const TraceColumn column : {operator_column, operand_column, rest_column}) {
        EXPECT_NE(lines[0].find(table.rows[row][column]), std::string::npos) << lines[0];
      }
      EXPECT_EQ(action_below(lines), table.rows[row][action_column]) << c.line << " " << row;
    }
    EXPECT_EQ(block_of(text, text.header)[0].find("Action"), std::string::npos)
        << c.line << ": no column for the action";
  }
}

// With 20 columns or more left, the action wraps in its own column, its
// further lines blank in the data columns.
TEST(TraceLayoutTest, ActionWrapsInItsColumn) {
  const TraceTable table = table_of("(1+2#");
  const TraceText text = lay_out(table, 70, style);
  expect_within(text, 70);
  const std::vector<std::string>& last = block_of(text, text.block_count() - 1);
  ASSERT_GE(last.size(), 2U);
  const std::size_t action_at = block_of(text, text.header)[0].find("Action");
  ASSERT_NE(action_at, std::string::npos);
  EXPECT_EQ(last[1].find_first_not_of(' '), action_at) << last[1];
  EXPECT_EQ(last[0].substr(action_at) + " " + last[1].substr(action_at) +
                (last.size() > 2 ? " " + last[2].substr(action_at) : ""),
            table.rows.back()[action_column]);
}

// Only data columns wider than the window together are cut: the rest of the
// line at its end, the stacks at their bottom, each cut marked.
TEST(TraceLayoutTest, DataWiderThanTheWindowIsCut) {
  const TraceTable table = table_of("(1+2)*(3+4)*(5+6)*(7+8)*(9+10)*(11+12)#");
  const TraceText text = lay_out(table, 48, style);
  expect_within(text, 48);
  const std::string first = block_of(text, text.header + 1)[0];
  EXPECT_NE(first.find("(1+2)"), std::string::npos) << "the rest keeps its start: " << first;
  EXPECT_NE(first.find('~'), std::string::npos) << first;
  bool stack_cut = false;
  for (const std::string& line : text.lines) {
    stack_cut = stack_cut || line.find(" ~") != std::string::npos;
  }
  EXPECT_TRUE(stack_cut) << "a stack cut at its bottom shows its top";
}

// The legend and the refusal's sentence wrap between words; the refused line
// is cut at the edge, the caret under its part.
TEST(TraceLayoutTest, LegendAndRefusalWrapAtWords) {
  const TraceText legend = lay_out(table_of("1#"), 40, style);
  expect_within(legend, 40);
  std::string joined;
  for (const std::string& line : block_of(legend, 0)) joined += (joined.empty() ? "" : " ") + line;
  EXPECT_EQ(joined, table_of("1#").legend) << "no word is split";

  const std::string line = std::string(50, '1') + "+/2#";
  const TraceTable refused = table_of(line);
  const TraceText text = lay_out(refused, 30, style);
  expect_within(text, 30);
  const std::vector<std::string>& lines = block_of(text, 0);
  const auto part = std::find(lines.begin(), lines.end(), "  " + line.substr(28, 28));
  ASSERT_NE(part, lines.end());
  ASSERT_NE(part + 1, lines.end());
  EXPECT_EQ(part[1], "  " + std::string(51 - 28, ' ') + "^");
}

// A refused line is cut between whole escapes: \x9f is never split across
// rows, at any width.
TEST(TraceLayoutTest, RefusedLineKeepsEscapesWhole) {
  const std::string line = "\x9f\x9f\x9f\x9f\x9f+16\\+/2#";
  const TraceTable refused = table_of(line);
  ASSERT_TRUE(refused.refused());
  for (std::size_t columns = 8; columns <= 40; ++columns) {
    const std::vector<std::string> lines = block_of(lay_out(refused, columns, style), 0);
    std::string parts;
    for (const std::string& shown : lines) {
      if (!shown.starts_with("  ") || shown.find('^') != std::string::npos) continue;
      const std::string part = shown.substr(2);
      for (std::size_t at = 0; at < part.size(); ++at) {
        if (part[at] != '\\') continue;
        ASSERT_LT(at + 1, part.size()) << columns << ": " << part;
        const std::size_t piece = part[at + 1] == 'x' ? 4 : 2;
        EXPECT_LE(at + piece, part.size()) << columns << ": an escape cut in " << part;
        at += piece - 1;
      }
      parts += part;
    }
    EXPECT_NE(parts.find(refused.refused_line), std::string::npos) << columns << ": " << parts;
  }
}

// A Chinese action wraps in its column by the columns a terminal shows, two
// a character, between any two of them.
TEST(TraceLayoutTest, ChineseActionWrapsByDisplayWidth) {
  TraceTable table;
  table.rows.push_back({"1", "#", "", "(1+2#", "", "将整数 1 压入操作数栈"});
  table.rows.push_back(
      {"2", "#(", "1", "+2#", "<", "# 遇到未闭合的 (：括号不匹配，这是一条单独的规则"});
  const TraceText text = lay_out(table, 70, style);
  expect_within(text, 70);
  const std::size_t action_at = block_of(text, text.header)[0].find("Action");
  const std::vector<std::string>& lines = block_of(text, text.block_count() - 1);
  ASSERT_EQ(lines.size(), 2U);
  EXPECT_EQ(lines[1].find_first_not_of(' '), action_at) << lines[1];
  EXPECT_GT(width(lines[0]), 64U) << "the first line takes what fits: " << lines[0];
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// On random lines and windows from 20 to 200 columns, a cell is cut only
// where the data columns alone, one blank apart, are wider than the window:
// the header's words and the action give way first, and the step and entry
// columns give way like the others.
TEST(TraceLayoutTest, CellsAreCutOnlyWhereTheDataAreWider) {
  const char* pieces[] = {"1", "23", "456", "7890", "0", "+", "-", "*", "/", "(", ")", "#", " "};
  std::mt19937 random(20261226);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<std::size_t> length(1, 16);
  std::uniform_int_distribution<std::size_t> window(20, 200);
  int fitting = 0;
  for (int i = 0; i < 1500; ++i) {
    std::string line;
    for (std::size_t n = length(random); n > 0; --n) line += pieces[pick(random)];
    line += "#";
    const TraceTable table = table_of(line);
    if (table.refused()) continue;
    const std::size_t columns = window(random);
    std::size_t data = action_column - 1;  // the blanks between the data columns
    for (std::size_t c = 0; c < action_column; ++c) {
      std::size_t widest = 0;
      for (const TraceRow& row : table.rows) widest = std::max(widest, width(row[c]));
      data += widest;
    }
    const TraceText laid = lay_out(table, columns, style);
    expect_within(laid, columns);
    if (data > columns) continue;
    ++fitting;
    for (std::size_t block = laid.header + 1; block < laid.block_count(); ++block) {
      const std::vector<std::string> lines = block_of(laid, block);
      EXPECT_EQ(lines[0].find('~'), std::string::npos)
          << line << " at " << columns << ": " << lines[0];
      const TraceRow& row = table.rows[block - laid.header - 1];
      EXPECT_NE(lines[0].find(row[rest_column]), std::string::npos) << lines[0];
    }
  }
  EXPECT_GT(fitting, 300);
}

// Off a terminal the table is written in place, and reads as its lines
// laid out: for random lines (refused ones, skipped bytes, the legend, a
// note, a wide action), with one table kept for all of them as the loops
// keep it, whatever came before. Its data cells are ASCII, which the table
// off a terminal counts a column a byte.
TEST(TraceLayoutTest, InPlaceOffATerminalAsLaidOut) {
  const char* pieces[] = {"1", "23", "456", "7890", "0", "+", "-",
                          "*", "/",  "(",   ")",    "#", " ", "$"};
  std::mt19937 random(20261227);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<std::size_t> length(1, 16);
  TraceTable kept;
  for (int i = 0; i < 1000; ++i) {
    std::string line;
    for (std::size_t n = length(random); n > 0; --n) line += pieces[pick(random)];
    line += "#";
    const TraceTable fresh = table_of(line);
    test::on_line(line, [&kept] {
      trace_table(Recorder().evaluate(), kept);
      return 0;
    });
    if (!kept.refused()) kept.legend = trace_legend();
    ASSERT_EQ(kept.rows, fresh.rows) << line;
    ASSERT_EQ(kept.refusal, fresh.refusal) << line;
    TraceTable shown = fresh;
    if (i % 3 == 0) shown.note = "a note";
    for (const TraceRow& row : shown.rows) {
      for (std::size_t c = 0; c < action_column; ++c) {
        EXPECT_TRUE(std::all_of(row[c].begin(), row[c].end(),
                                [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
            << line << ": " << row[c];
      }
    }
    if (i % 5 == 0 && !shown.rows.empty()) shown.rows[0][action_column] = "三 4 全角";
    std::string expected;
    for (const std::string& laid : lay_out(shown, std::nullopt, style).lines) {
      expected += laid + "\n";
    }
    std::string text = "before\n";
    append_laid_out(text, shown, style);
    EXPECT_EQ(text, "before\n" + expected) << line;
  }
}

}  // namespace
}  // namespace orvane
