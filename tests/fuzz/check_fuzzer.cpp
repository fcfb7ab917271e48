// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the trace table checker, which reads files that
// learners and their spreadsheets wrote: it says what it found or why the
// file is no table, and leaves the engine reset.
#include <cstdint>
#include <string_view>

#include "engine/eval_state.h"
#include "learn/trace_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view table(reinterpret_cast<const char*>(data), size);
  const orvane::TraceCheck check = orvane::check_trace(table);
  const bool said = check.fault.has_value() != !orvane::check_report(check).empty();
  if (!said || orvane::g_outcome != orvane::OUTCOME_PENDING) __builtin_trap();
  return 0;
}
