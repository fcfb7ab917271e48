// SPDX-License-Identifier: GPL-3.0-or-later
// The adjacency check that runs before a line is evaluated.
#pragma once

#include "engine/step_observer.h"

namespace orvane {

// Scans the line from g_cursor (which must equal g_input) to its NUL, and sets
// g_outcome to OUTCOME_INVALID at the first forbidden neighbourhood. Sets
// nothing else; leaves g_cursor just past the last position it examined.
void check_syntax();

// Returns the forbidden neighbourhood that `earlier` followed by `later` make,
// or Neighbourhood::none.
Neighbourhood neighbourhood_between(char earlier, char later);

}  // namespace orvane
