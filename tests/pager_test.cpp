// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/pager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/eval_state.h"
#include "engine_test_support.h"
#include "fake_terminal.h"

namespace orvane {
namespace {

// The table of a line on a fake terminal of `window`, and what was written.
std::string paged(const std::string& line, WindowSize window, std::vector<MoreKey> keys,
                  std::optional<WindowSize> resized_to = std::nullopt) {
  test::FakeTerminal terminal("");
  terminal.interactive_ = true;
  terminal.window_ = window;
  terminal.more_keys_ = std::move(keys);
  terminal.resized_to_ = resized_to;
  TraceTable table = test::on_line(line, [] { return trace_table(Recorder().evaluate()); });
  table.legend = trace_legend();
  page_trace(terminal, table, TraceStyle{"~", AmbiguousWidth::narrow}, "banner\nline\n",
             "\nanswer\npause");
  return terminal.output();
}

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++n;
  }
  return n;
}

const std::string sum = "1+2+3+4+5+6+7+8#";  // 23 rows

// Space shows the next windowful after a clear, the header first; every row
// is shown once.
TEST(PageTraceTest, PagesFollowOneAnother) {
  const std::string out = paged(sum, {80, 20}, {});
  EXPECT_EQ(count(out, "<more more: Space a page, Enter a line, q skips>"), 2U) << out;
  EXPECT_EQ(count(out, "<clear>Step  Operators"), 1U) << out;
  EXPECT_TRUE(out.ends_with("<more more: Space a page, Enter a line, q skips><clear>"))
      << "the answer does not fit below the last rows: a windowful of its own; " << out;
  for (int step = 1; step <= 23; ++step) {
    EXPECT_EQ(count(out, "\n" + std::to_string(step) + (step < 10 ? "     #" : "    #")), 1U)
        << step << "\n"
        << out;
  }
}

// Enter shows one more row under the rows shown; q ends the table there.
TEST(PageTraceTest, EnterShowsARowAndQSkips) {
  const std::string out = paged(sum, {80, 17}, {MoreKey::row, MoreKey::row, MoreKey::skip});
  EXPECT_EQ(count(out, "<more"), 3U) << out;
  EXPECT_EQ(count(out, "<clear>"), 0U) << out;
  EXPECT_NE(out.find(">5     #"), std::string::npos) << out;
  EXPECT_NE(out.find(">6     #"), std::string::npos) << out;
  EXPECT_EQ(out.find("7     #"), std::string::npos) << "skipped: " << out;
}

// A new window size at the "more" line lays the rest out again for it, from
// the start of the windowful on the screen (here the legend), and the
// windowfuls after it start with the header.
TEST(PageTraceTest, NewWindowSizeLaysTheRestOutAgain) {
  const std::string out = paged(sum, {80, 12}, {MoreKey::resized}, WindowSize{30, 16});
  const std::size_t resized = out.find("<clear>", out.find("<more"));
  ASSERT_NE(resized, std::string::npos) << out;
  const std::string after = out.substr(resized);
  EXPECT_TRUE(after.starts_with("<clear>Each row shows the stacks as\n")) << after;
  EXPECT_NE(after.find("\n1  #"), std::string::npos) << "from the first row again: " << after;
  EXPECT_GE(count(after, "<clear>S~ "), 2U) << "the header, its words shortened: " << after;
  for (std::size_t start = 0, end = 0; (end = after.find('\n', start)) != std::string::npos;
       start = end + 1) {
    const std::string line = after.substr(start, end - start);
    if (!line.starts_with("<")) {
      EXPECT_LE(line.size(), 30U) << line;
    }
  }
}

// The "more" line never wraps: it is the longest of its forms in whole words
// that fits one column short of the window, and it always names q.
TEST(PageTraceTest, MoreLineFitsANarrowWindow) {
  const struct {
    std::size_t columns;
    const char* line;
  } cases[] = {{80, "more: Space a page, Enter a line, q skips"},
               {42, "more: Space a page, Enter a line, q skips"},
               {41, "more: Space page, Enter line, q skip"},
               {31, "Space page, Enter line, q skip"},
               {30, "Space, Enter, q"},
               {20, "Space, Enter, q"},
               {12, "Space, Ente"}};
  for (const auto& c : cases) {
    const std::string out = paged(sum, {c.columns, 10}, {MoreKey::skip});
    EXPECT_NE(out.find("<more " + std::string(c.line) + ">"), std::string::npos)
        << c.columns << ": " << out;
  }
}

// Enter at the "more" line shows one line more, even within a block: the
// legend's lines at a small window come one at a time, none left unseen.
TEST(PageTraceTest, EnterShowsOneLineOfABlock) {
  const std::string out =
      paged("55#", {20, 7}, {MoreKey::row, MoreKey::row, MoreKey::row, MoreKey::skip});
  EXPECT_EQ(count(out, "<more"), 4U) << out;
  const std::size_t first = out.find("<more");
  const std::size_t second = out.find("<more", first + 1);
  const std::string between = out.substr(first, second - first);
  EXPECT_EQ(count(between, "\n"), 1U) << "one line: " << between;
}

}  // namespace
}  // namespace orvane
