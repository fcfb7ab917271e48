// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one line as the loop spends it: evaluate_line, the result text's
// number, and the reset.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/eval_state.h"
#include "engine/precedence_evaluator.h"
#include "text/format_result.h"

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

// Returns `count` valid lines like the comparison's: literals 1 to 9999, the
// four operators, parenthesised pairs, never a zero divisor (only a literal or
// a sum follows "/"). The same lines every run (MINSTD from a fixed seed).
std::vector<std::string> generated_lines(std::size_t count) {
  std::uint64_t x = 20261222;
  const auto rnd = [&x](std::uint64_t m) {
    x = x * 48271 % 2147483647;
    return x % m;
  };
  const auto literal = [&rnd] { return std::to_string(1 + rnd(9999)); };
  const auto term = [&](bool after_division) {
    if (rnd(4) != 0) return literal();
    const char op = after_division ? '+' : "+-*"[rnd(3)];
    return "(" + literal() + op + literal() + ")";
  };
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t terms = 2 + rnd(4);
    std::string line = term(false);
    for (std::uint64_t k = 1; k < terms; ++k) {
      const char op = "+-*/"[rnd(4)];
      line += op;
      line += term(op == '/');
    }
    lines.push_back(line + "#");
  }
  return lines;
}

// 1+2*3#
void short_line(benchmark::State& state) { evaluate_and_format(state, "1+2*3#"); }
// 1+1+...+1# in 254 bytes: 127 operands and 126 operators
void flat_sum(benchmark::State& state) { evaluate_and_format(state, repeat("1+", 126) + "1#"); }
// 1+1+...+1+# in 255 bytes: an operator short of an operand, so an invalid line
void flat_sum_invalid_tail(benchmark::State& state) {
  evaluate_and_format(state, repeat("1+", 127) + "#");
}
// 10,000 generated lines in turn, closest to a real session
void generated_cycle(benchmark::State& state) {
  static const std::vector<std::string> lines = generated_lines(10000);
  std::size_t next = 0;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    const std::string& line = lines[next];
    next = next + 1 == lines.size() ? 0 : next + 1;
    orvane::g_input = line.c_str();
    orvane::evaluate_line();
    std::string text = orvane::format_result(orvane::g_result);
    benchmark::DoNotOptimize(text);
    orvane::reset_state();
    bytes += static_cast<std::int64_t>(line.size());
  }
  state.SetBytesProcessed(bytes);
}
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
BENCHMARK(flat_sum_invalid_tail);
BENCHMARK(generated_cycle);
BENCHMARK(deep_nesting);
BENCHMARK(division_chain);

}  // namespace

BENCHMARK_MAIN();
