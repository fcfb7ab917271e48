#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks (optimised) and runs them: time and bytes per second of
# evaluate_line with the result text, on characteristic lines.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh bench
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_BENCH=ON \
  -DORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)" --target evaluate_bench >/dev/null
build/bench/bench/evaluate_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
