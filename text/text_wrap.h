// SPDX-License-Identifier: GPL-3.0-or-later
// How a UTF-8 text takes the rows of a terminal: broken at word boundaries
// for a layout, or wrapped at the edge by the terminal itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/display_width.h"

namespace orvane {

// Returns `text` (one line, no control character) broken into lines of at
// most `columns` columns: at blanks, which the break drops, and between two
// wide characters (never before a closing punctuation mark such as "，" or
// after an opening one such as "（"); a word wider than `columns` alone is
// broken at the edge. An empty text is one empty line; `columns` of 0 counts
// as 1.
std::vector<std::string> wrap_words(std::string_view text, std::size_t columns,
                                    AmbiguousWidth ambiguous);

// Returns how many rows of a terminal `columns` wide the lines of `text`
// take as the terminal wraps them: a wide character that does not fit at the
// end of a row starts the next. An empty line takes one row; a line feed at
// the very end starts no row of its own.
std::size_t rows_of(std::string_view text, std::size_t columns, AmbiguousWidth ambiguous);

}  // namespace orvane
