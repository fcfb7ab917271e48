// Cost of one line as the loop spends it: evaluate_line, the result text's
// number, and the reset.
#include <benchmark/benchmark.h>

#include <string>

#include "console/format_result.h"
#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"

namespace {

std::string repeat(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

void evaluate_and_format(benchmark::State& state, const std::string& line) {
  for (auto _ : state) {
    orvane::g_input = line.c_str();
    orvane::evaluate_line();
    std::string text = orvane::format_result(orvane::g_result);
    benchmark::DoNotOptimize(text);
    orvane::reset_state();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
  state.counters["bytes"] = static_cast<double>(line.size());
}

// 1+2*3#
void short_line(benchmark::State& state) { evaluate_and_format(state, "1+2*3#"); }
// 1+1+...+1# filling the 255 bytes
void flat_sum(benchmark::State& state) { evaluate_and_format(state, repeat("1+", 127) + "#"); }
// ((...(1)...))# filling the 255 bytes
void deep_nesting(benchmark::State& state) {
  evaluate_and_format(state, repeat("(", 126) + "1" + repeat(")", 126) + "#");
}
// 9999/7/3/... filling the 255 bytes, with large literals mixed in
void division_chain(benchmark::State& state) {
  evaluate_and_format(state, "99999999" + repeat("/7/3/11", 35) + "#");
}

BENCHMARK(short_line);
BENCHMARK(flat_sum);
BENCHMARK(deep_nesting);
BENCHMARK(division_chain);

}  // namespace

BENCHMARK_MAIN();
