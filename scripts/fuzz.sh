#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs them for a bounded time:
#   fuzz.sh [SECONDS]   (default 60: half the evaluator's, a quarter the trace
#                        table checker's, a quarter the grader's)
# Fails on any finding; a crashing input is left in build/fuzz/findings/.
# New inputs they discover go to build/fuzz/corpus*/, never into the repository.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds=${1:-60}
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANE_FUZZ=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_MIMALLOC=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target evaluate_fuzzer check_fuzzer grade_fuzzer >/dev/null
mkdir -p build/fuzz/corpus build/fuzz/corpus-check build/fuzz/corpus-grade build/fuzz/findings
# Runs fuzzer $1 for $2 seconds, inputs of at most $3 bytes, on the corpora
# that follow.
run() {
  local fuzzer=$1 time=$2 length=$3
  shift 3
  build/fuzz/tests/fuzz/$fuzzer -max_total_time="$time" -max_len="$length" \
    -dict=tests/fuzz/orvane.dict -artifact_prefix=build/fuzz/findings/ -print_final_stats=1 \
    "$@" 2>"build/fuzz/$fuzzer.log" ||
    { tail -40 "build/fuzz/$fuzzer.log" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units' "build/fuzz/$fuzzer.log" | sed "s/^stat::/$fuzzer: /"
}
quarter=$((seconds / 4))
run evaluate_fuzzer $((seconds - 2 * quarter)) 1024 build/fuzz/corpus tests/fuzz/corpus
run check_fuzzer "$quarter" 4096 build/fuzz/corpus-check tests/fuzz/check_corpus
run grade_fuzzer "$quarter" 4096 build/fuzz/corpus-grade tests/fuzz/grade_corpus
