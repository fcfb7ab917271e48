#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer target with clang and runs it for a bounded time:
#   fuzz.sh [SECONDS]   (default 60)
# Fails on any finding; a crashing input is left in build/fuzz/findings/.
# New inputs it discovers go to build/fuzz/corpus/, never into the repository.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_MIMALLOC=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target evaluate_fuzzer >/dev/null
mkdir -p build/fuzz/corpus build/fuzz/findings
build/fuzz/tests/fuzz/evaluate_fuzzer -max_total_time="$seconds" -max_len=1024 \
  -dict=tests/fuzz/orvane.dict -artifact_prefix=build/fuzz/findings/ -print_final_stats=1 \
  build/fuzz/corpus tests/fuzz/corpus 2>build/fuzz/last-run.log ||
  { tail -40 build/fuzz/last-run.log >&2; exit 1; }
grep -E '^stat::number_of_executed_units' build/fuzz/last-run.log | sed 's/^stat::/fuzz: /'
