// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text_wrap.h"

#include <algorithm>
#include <array>

namespace orvane {
namespace {

// Marks that stay with the character before them: no line starts with one.
constexpr std::array<char32_t, 25> closing_marks{
    U'\u3001', U'\u3002', U'\uff0c', U'\uff1a', U'\uff1b', U'\uff01', U'\uff1f',
    U'\uff09', U'\u300d', U'\u300f', U'\u3011', U'\u300b', U'\u3009', U'\u201d',
    U'\u2019', U'\uff0e', U'\u2026', U')',      U',',      U'.',      U':',
    U';',      U'!',      U'?',      U']'};
// Marks that stay with the character after them: no line ends with one.
constexpr std::array<char32_t, 10> opening_marks{U'\uff08', U'\u300c', U'\u300e', U'\u3010',
                                                 U'\u300a', U'\u3008', U'\u201c', U'\u2018',
                                                 U'(',      U'['};

constexpr bool is_one_of(char32_t c, const auto& marks) {
  return std::find(marks.begin(), marks.end(), c) != marks.end();
}

// One piece of a text that is never broken but where it alone is too wide:
// a word, or a wide character with the marks that cling to it; `blank`
// tells whether blanks stood before it.
struct Piece {
  std::string_view text;
  std::size_t width;
  bool blank;
};

// A character and what it means for breaking.
struct Unit {
  std::size_t length;  // in bytes
  std::size_t width;
  bool wide;
  bool closing;
  bool opening;
};

// The unit of each ASCII character, from closing_marks and opening_marks:
// one column, never wide, no table to search.
constexpr std::array<Unit, 128> ascii_units = [] {
  std::array<Unit, 128> units{};
  for (char32_t c = 0; c < 128; ++c) {
    units[c] = {1, 1, false, is_one_of(c, closing_marks), is_one_of(c, opening_marks)};
  }
  return units;
}();

Unit unit_at(std::string_view text, AmbiguousWidth ambiguous) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return ascii_units[lead];
  const Utf8Character c = first_utf8_character(text);
  if (c.length == 0) return {1, 1, false, false, false};
  const auto width = static_cast<std::size_t>(east_asian_width(c.code, ambiguous));
  return {c.length, width, width == 2, is_one_of(c.code, closing_marks),
          is_one_of(c.code, opening_marks)};
}

// A line may break between two characters where one of them is wide, but
// not before a closing mark or after an opening one.
bool may_break_between(const Unit& before, const Unit& after) {
  return (before.wide || after.wide) && !after.closing && !before.opening;
}

// Hands `take` the pieces of `text` one by one, each once it is whole: split
// at blanks and where a line may break.
template <typename Take>
void for_each_piece(std::string_view text, AmbiguousWidth ambiguous, Take&& take) {
  Piece piece{};
  bool started = false;  // whether `piece` holds one
  bool blank = false;
  Unit before{};
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == ' ') {
      blank = true;
      ++at;
      continue;
    }
    Unit unit = unit_at(text.substr(at), ambiguous);
    if (!started || blank || may_break_between(before, unit)) {
      if (started) take(piece);
      piece = {text.substr(at, unit.length), unit.width, blank};
      started = true;
    } else {
      piece.text = std::string_view(piece.text.data(), piece.text.size() + unit.length);
      piece.width += unit.width;
    }
    blank = false;
    at += unit.length;
    // After an ASCII character the rest of its run of ASCII without blanks
    // stays in its piece: no break falls between two narrow characters.
    if (unit.length == 1 && static_cast<unsigned char>(text[at - 1]) < 0x80) {
      std::size_t end = at;
      while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80 &&
             text[end] != ' ') {
        ++end;
      }
      if (end > at) {
        piece.text = std::string_view(piece.text.data(), piece.text.size() + (end - at));
        piece.width += end - at;
        unit = ascii_units[static_cast<unsigned char>(text[end - 1])];  // the run's last one
        at = end;
      }
    }
    before = unit;
  }
  if (started) take(piece);
}

}  // namespace

std::vector<std::string> wrap_words(std::string_view text, std::size_t columns,
                                    AmbiguousWidth ambiguous) {
  columns = std::max<std::size_t>(columns, 1);
  std::vector<std::string> lines(1);
  std::size_t width = 0;
  for_each_piece(text, ambiguous, [&](const Piece& piece) {
    const std::size_t space = width > 0 && piece.blank ? 1 : 0;
    if (width > 0 && width + space + piece.width > columns) {
      lines.emplace_back();
      width = 0;
    } else if (space > 0) {
      lines.back() += ' ';
      width += 1;
    }
    // A piece too wide for a line of its own is cut at the edge: it starts a
    // line (one that did not fit after the others began a new one), so each
    // part has the whole width, and a character wider than that goes alone.
    std::string_view rest = piece.text;
    std::size_t rest_width = piece.width;
    while (width + rest_width > columns) {
      std::size_t fits = prefix_within(rest, columns, ambiguous);
      if (fits == 0) fits = std::max<std::size_t>(first_utf8_character(rest).length, 1);
      lines.back().append(rest.substr(0, fits));
      rest.remove_prefix(fits);
      rest_width = display_width(rest, ambiguous);
      if (rest.empty()) break;
      lines.emplace_back();
      width = 0;
    }
    lines.back().append(rest);
    width += rest_width;
  });
  return lines;
}

std::size_t rows_of(std::string_view text, std::size_t columns, AmbiguousWidth ambiguous) {
  columns = std::max<std::size_t>(columns, 1);
  std::size_t rows = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t feed = text.find('\n', start);
    const std::string_view line =
        text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    std::size_t row_width = 0;
    ++rows;
    for (std::size_t at = 0; at < line.size();) {
      // ASCII, and a byte that starts no character, is one byte of one column.
      std::size_t length = 1;
      std::size_t width = 1;
      if (static_cast<unsigned char>(line[at]) >= 0x80) {
        const Utf8Character c = first_utf8_character(line.substr(at));
        if (c.length != 0) {
          length = c.length;
          width = static_cast<std::size_t>(east_asian_width(c.code, ambiguous));
        }
      }
      if (row_width + width > columns) {  // the terminal goes on in the next row
        ++rows;
        row_width = 0;
      }
      row_width += width;
      at += length;
    }
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return rows;
}

}  // namespace orvane
