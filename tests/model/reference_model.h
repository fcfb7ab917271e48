// SPDX-License-Identifier: GPL-3.0-or-later
// An independent model of the calculator's language and result text, written
// for the tests in another style than the engine: vectors instead of linked
// stacks, reduction decided by rules instead of the relation table, literals
// read with strtod, and the result text computed from the exact decimal
// expansion of the double.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane::model {

struct Verdict {
  std::int32_t outcome;  // 0 pending, 1 done, 2 divide by zero, 4 unbalanced, 8 invalid
  double value;          // meaningful when outcome is 1
};

// Returns the verdict on `line` (its bytes up to the first NUL).
Verdict evaluate(std::string_view line);

// Returns the result text of `value`: 17 significant digits rounded to nearest
// (ties to even), then four decimals by the first dropped digit, halves away
// from zero; "inf", "-inf", "nan" for the non-finite.
std::string format(double value);

}  // namespace orvane::model
