// SPDX-License-Identifier: GPL-3.0-or-later
#include "learn/pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/eval_state.h"
#include "engine_test_support.h"

namespace orvane {
namespace {

constexpr std::size_t none = PageShape::npos;

struct PagingCase {
  std::string name;
  PageShape shape;
  std::size_t above;
  std::vector<Windowful> pages;
};

void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

class WindowfulsTest : public ::testing::TestWithParam<PagingCase> {};

TEST_P(WindowfulsTest, PagesAsARreaderSeesThem) {
  EXPECT_EQ(windowfuls(GetParam().shape, GetParam().above), GetParam().pages);
}

// Every line of the text is on some windowful and nothing of it scrolls
// away: each windowful fits the window with its header and its "more" line,
// the last one with what follows.
TEST_P(WindowfulsTest, EveryLineIsSeenAndNothingScrolls) {
  const PagingCase& c = GetParam();
  std::size_t total = 0;
  for (const std::size_t lines : c.shape.block_lines) total += lines;
  std::size_t next = 0;
  const std::vector<Windowful> pages = windowfuls(c.shape, c.above);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Windowful& page = pages[i];
    EXPECT_EQ(page.first, next) << i;
    EXPECT_TRUE(page.end > page.first || page.last) << i;
    next = page.end;
    const std::size_t header = page.header ? c.shape.block_lines[c.shape.header_block] : 0;
    const std::size_t rows =
        (i == 0 ? c.above : 0) + header + (page.end - page.first) + (page.last ? c.shape.below : 1);
    if (page.end - page.first > 1) {
      EXPECT_LE(rows, c.shape.window_lines) << i;
    }
    std::size_t after_header = 0;
    for (std::size_t block = 0; c.shape.header_block != none && block <= c.shape.header_block;
         ++block) {
      after_header += c.shape.block_lines[block];
    }
    EXPECT_EQ(page.header, i > 0 && c.shape.header_block != none && page.end > page.first &&
                               page.first >= after_header)
        << i;
  }
  EXPECT_EQ(next, total);
  EXPECT_TRUE(pages.back().last);
}

// Returns the shape of a text of blocks of `lines` lines.
PageShape shape(std::vector<std::size_t> lines, std::size_t header, std::size_t window,
                std::size_t below) {
  PageShape made;
  made.block_lines = std::move(lines);
  made.header_block = header;
  made.window_lines = window;
  made.below = below;
  return made;
}

PagingCase paging(std::string name, PageShape paged, std::size_t above,
                  std::vector<Windowful> pages) {
  return PagingCase{std::move(name), std::move(paged), above, std::move(pages)};
}

// The trace of a long sum at 80 x 24: the legend (4 lines), the header, 23
// rows; the banner, the prompt and the line (6 rows) above, the answer and the
// pause (3 rows) below.
std::vector<PagingCase> paging_cases() {
  return {
      paging("AllAtOnce", shape({4, 1, 1, 1}, 1, 24, 3), 6, {{0, 7, false, true}}),
      paging("LongSum", shape(std::vector<std::size_t>(25, 1), 1, 24, 3), 6,
             {{0, 17, false, false}, {17, 25, true, true}}),
      // Rows of three lines are kept whole: a windowful ends before one that
      // does not fit.
      paging("RowsKeptWhole", shape({1, 3, 3, 3, 3}, 0, 10, 2), 0,
             {{0, 7, false, false}, {7, 13, true, true}}),
      // The answer does not fit below the last rows: it comes alone.
      paging("LongAnswerAlone", shape({1, 1, 1, 1, 1}, 0, 10, 9), 3,
             {{0, 5, false, false}, {5, 5, false, true}}),
      // 8 x 30: a legend of five lines, the header, six rows.
      paging("SmallWindow", shape({5, 1, 1, 1, 1, 1, 1, 1}, 1, 8, 3), 6,
             {{0, 1, false, false}, {1, 8, false, false}, {8, 12, true, true}}),
      // 5 x 40: a legend longer than the window is split, its first line
      // shown first.
      paging("LegendTallerThanTheWindow", shape({9, 1, 1, 1}, 1, 5, 3), 0,
             {{0, 4, false, false},
              {4, 8, false, false},
              {8, 12, false, false},
              {12, 12, false, true}}),
      // A window too short for the header and a row: one line at a time.
      paging("NoRoom", shape({1, 1, 1}, 0, 2, 1), 0,
             {{0, 1, false, false}, {1, 2, true, false}, {2, 3, true, false}, {3, 3, false, true}}),
  };
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowfulsTest, ::testing::ValuesIn(paging_cases()),
                         [](const ::testing::TestParamInfo<PagingCase>& param_info) {
                           return param_info.param.name;
                         });

}  // namespace
}  // namespace orvane
