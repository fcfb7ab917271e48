#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds orvane.exe, then builds and runs the whole test suite twice: an
# optimised build (with a valgrind memcheck session and the Windows build under
# wine, then the page, built with emscripten, against it and in chromium), and
# a build with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer in which any report fails the test.
# Warnings fail both builds. Then the formatting and static analysis checks,
# and a bounded fuzzing run against the independent model.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh test
jobs=$(nproc)

run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DORVANE_WERROR=ON -DORVANE_BUILD_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # No test may hang the run: five minutes each at the most.
  ctest --test-dir "$dir" --output-on-failure --no-tests=error --timeout 300 -j "$jobs"
}

echo "== Windows build"
windows_exe=
if command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
  bash scripts/build-windows.sh
  windows_exe=$PWD/build/windows/console/orvane.exe
else
  echo "no MinGW-w64 cross compiler: orvane.exe is not built, its tests will skip"
fi

echo "== optimised build"
run_suite build/release -DCMAKE_BUILD_TYPE=Release -DORVANE_WINDOWS_EXE="$windows_exe"

echo "== the page in a browser"
bash scripts/setup.sh web
bash scripts/build-web.sh
ORVANE_BINARY=$PWD/build/release/console/orvane node --test web/tests/

echo "== formatting and static analysis"
bash scripts/check-style.sh build/release

echo "== sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON

echo "== fuzzing against the model (${ORVANE_FUZZ_SECONDS:-60} s)"
bash scripts/fuzz.sh "${ORVANE_FUZZ_SECONDS:-60}"
