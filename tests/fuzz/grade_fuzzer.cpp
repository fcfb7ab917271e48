// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the grader as a record, which a teacher collects
// from many hands and editors: it grades it or names the first line that does
// not read back, and then adds nothing of it; the engine is left reset.
#include <cstdint>
#include <string_view>

#include "engine/eval_state.h"
#include "learn/grading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view records(reinterpret_cast<const char*>(data), size);
  orvane::Grading grading;
  const std::optional<orvane::RecordFault> fault = grading.add(records);
  if (orvane::g_outcome != orvane::OUTCOME_PENDING) __builtin_trap();
  if (fault) {
    std::size_t lines = 1;
    for (const char c : records) lines += c == '\n' ? 1 : 0;
    const bool named = fault->line >= 1 && fault->line <= lines && !fault->what.empty();
    if (!named || grading.report() != orvane::Grading().report()) __builtin_trap();
  }
  return 0;
}
