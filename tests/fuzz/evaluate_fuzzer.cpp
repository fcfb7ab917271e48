// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes, split into lines by the console's own line reader,
// through the engine and the reset, and checks every line against the model:
// the same outcome, the same value bit for bit, the same result text, and the
// reset state afterwards.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "fake_terminal.h"
#include "model/reference_model.h"
#include "terminal/line_reader.h"
#include "text/format_result.h"

namespace {

void require(bool condition, const char* what, const orvane::LineBuffer& line) {
  if (condition) return;
  (void)std::fprintf(stderr, "fuzz finding: %s on line \"%s\"\n", what, line.data());
  __builtin_trap();
}

bool known_outcome(orvane::Outcome outcome) {
  using namespace orvane;
  return outcome == OUTCOME_PENDING || outcome == OUTCOME_DONE ||
         outcome == OUTCOME_DIVIDE_BY_ZERO || outcome == OUTCOME_UNBALANCED ||
         outcome == OUTCOME_INVALID;
}

void check_line(const orvane::LineBuffer& line) {
  using namespace orvane;
  g_input = line.data();
  evaluate_line();
  const model::Verdict expected = model::evaluate(line.data());
  require(known_outcome(g_outcome), "unknown outcome", line);
  require(g_outcome == expected.outcome, "outcome differs from the model", line);
  if (g_outcome == OUTCOME_DONE) {
    require(std::bit_cast<std::uint64_t>(g_result) == std::bit_cast<std::uint64_t>(expected.value),
            "value differs from the model", line);
    require(format_result(g_result) == model::format(g_result), "result text differs", line);
  }
  reset_state();
  require(g_operand_top == nullptr && g_operator_top == nullptr, "stacks not empty", line);
  require(g_outcome == OUTCOME_PENDING, "outcome not pending after the reset", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orvane::test::FakeTerminal input(std::string(reinterpret_cast<const char*>(data), size), 61);
  orvane::LineReader reader(input);
  orvane::LineBuffer line{};
  while (reader.read_line(line)) check_line(line);
  return 0;
}
