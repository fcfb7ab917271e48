// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's text for a line's outcome, its value in it where it is a
// result: the console's and the page's answer alike.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>

#include "engine/eval_state.h"
#include "text/format_result.h"
#include "text/texts.h"

namespace orvane {

// Room for the texts around a result, which the calculator's take 21 bytes
// of in UTF-8 and 15 in GBK: the result is written with them in one piece.
inline constexpr std::size_t result_texts_room = 96;

// Hands the text of `texts` for `outcome` (OUTCOME_PENDING: a line without
// the closing #), `value` in it where the outcome is a result, to `write`:
// in one piece, but for texts around a result too long to join on the stack.
template <typename Write>
void outcome_text(const Texts& texts, Outcome outcome, double value, Write&& write) {
  switch (outcome) {
    case OUTCOME_PENDING: write(texts.missing_terminator); break;
    case OUTCOME_DONE: {
      if (texts.result_before.size() + texts.result_after.size() > result_texts_room) {
        ResultBuffer number;
        write(texts.result_before);
        write(format_result(value, number));
        write(texts.result_after);
        break;
      }
      std::array<char, result_texts_room + std::tuple_size_v<ResultBuffer>> joined;
      write(std::string_view(joined.data(), write_result_text(texts.result_before, value,
                                                              texts.result_after, joined.data())));
      break;
    }
    case OUTCOME_DIVIDE_BY_ZERO: write(texts.divide_by_zero); break;
    case OUTCOME_UNBALANCED: write(texts.unbalanced); break;
    case OUTCOME_INVALID: write(texts.invalid); break;
    default: break;  // no other code is ever set
  }
}

}  // namespace orvane
