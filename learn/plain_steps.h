// SPDX-License-Identifier: GPL-3.0-or-later
// The plain form of the stepper and the quiz, for a screen reader: each step
// once, in sentences, with no layout to re-read; the quiz's question in a
// line, answered in a typed line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "learn/recording.h"

namespace orvane {

// Returns step `index` (from 0) of `recording` in sentences: "Step 3 of 10.
// Reads ( at column 3. Row (, column *: entry <. Action: push ( : ( is
// always stacked. Operators: # * (. Operands: 3." The stacks are those after
// the step.
std::string plain_step(const Recording& recording, std::size_t index);

// Returns the quiz's question for step `index`, before it is shown: where it
// reads, what it meets, and the answers it takes.
std::string plain_question(const Recording& recording, std::size_t index);

// Returns the sentence that asks again for an answer the quiz does not take.
std::string plain_answers_taken();

// Returns the answer a typed line gives: > < = or !, or the words for them
// in English or in Chinese (stack, reduce, pair or end, error; 入栈, 归约,
// 配对 or 结束, 错误), case and blanks around aside; nullopt for anything else.
std::optional<char> plain_answer(std::string_view typed);

}  // namespace orvane
