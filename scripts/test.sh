#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds orvane.exe, then builds and runs the whole test suite twice: an
# optimised build (with a valgrind memcheck session and the Windows build under
# wine, then the page, built with emscripten, against it and in chromium), and
# a build with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer in which any report fails the test.
# Warnings fail both builds. Then the formatting and static analysis checks,
# and a bounded fuzzing run against the independent model.
#
# Every stage runs, whatever became of the one before it, unless it needs what
# a failed stage should have made; the run ends with each stage's verdict
# (passed, failed, or skipped and why) and time, and fails when any stage did.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
jobs=$(nproc)
started=$SECONDS

names=()
verdicts=()
times=()
# Notes a stage's verdict and time.
note() {
  names+=("$1")
  verdicts+=("$2")
  times+=("$3")
}
# Runs stage $1, the function $2 and its arguments, in a shell of its own that
# stops at its first failure. A stage says why it skips by exiting 77 with the
# reason as its last line of standard output. Its status is left in
# $last_status (the stage is never run as a condition, where bash would not
# stop it at a failure).
last_status=0
stage() {
  local name=$1 begun=$SECONDS status
  shift
  echo "== $name"
  local log
  log=$(mktemp)
  (set -e; "$@") | tee "$log"
  status=${PIPESTATUS[0]}
  case $status in
    0) note "$name" passed $((SECONDS - begun)) ;;
    77) note "$name" "skipped: $(tail -n 1 "$log")" $((SECONDS - begun)) ;;
    *) note "$name" "failed (status $status)" $((SECONDS - begun)) ;;
  esac
  rm -f "$log"
  last_status=$status
}
# Notes stage $1 as skipped, for the reason $2, without running it.
skip() {
  echo "== $1"
  echo "skipped: $2"
  note "$1" "skipped: $2" 0
}

install_packages() { bash scripts/setup.sh test; }

windows_build() {
  if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1; then
    echo "no MinGW-w64 cross compiler: orvane.exe is not built, its tests skip"
    exit 77
  fi
  bash scripts/build-windows.sh
}

# Configures and builds $1 with the options that follow.
build_tree() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DORVANE_WERROR=ON -DORVANE_BUILD_TESTS=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}
# No test may hang the run: five minutes each at the most.
run_tests() {
  ctest --test-dir "$1" --output-on-failure --no-tests=error --timeout 300 -j "$jobs"
}

page_in_a_browser() {
  bash scripts/setup.sh web
  bash scripts/build-web.sh
  ORVANE_BINARY=$PWD/build/release/console/orvane node --test web/tests/
}

sanitizer_build() {
  build_tree build/sanitize -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON
}
sanitizer_tests() {
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  run_tests build/sanitize
}

stage "packages" install_packages
stage "Windows build" windows_build
windows_exe=
[ -f build/windows/console/orvane.exe ] && windows_exe=$PWD/build/windows/console/orvane.exe
stage "optimised build" build_tree build/release -DCMAKE_BUILD_TYPE=Release \
  -DORVANE_WINDOWS_EXE="$windows_exe"
if [ "$last_status" -eq 0 ]; then
  stage "optimised tests" run_tests build/release
  stage "the page in a browser" page_in_a_browser
  stage "formatting and static analysis" bash scripts/check-style.sh build/release
else
  for name in "optimised tests" "the page in a browser" "formatting and static analysis"; do
    skip "$name" "the optimised build failed"
  done
fi
stage "sanitizer build" sanitizer_build
if [ "$last_status" -eq 0 ]; then
  stage "sanitizer tests" sanitizer_tests
else
  skip "sanitizer tests" "the sanitizer build failed"
fi
stage "fuzzing against the model (${ORVANE_FUZZ_SECONDS:-60} s)" \
  bash scripts/fuzz.sh "${ORVANE_FUZZ_SECONDS:-60}"

echo "== summary"
failed=0
for i in "${!names[@]}"; do
  printf '  %-34s %5d s  %s\n' "${names[$i]}" "${times[$i]}" "${verdicts[$i]}"
  [[ ${verdicts[$i]} == failed* ]] && failed=$((failed + 1))
done
total=$((SECONDS - started))
if [ "$failed" -gt 0 ]; then
  echo "test.sh: $failed of ${#names[@]} stages failed, in $((total / 60)) min $((total % 60)) s"
  exit 1
fi
echo "test.sh: no stage failed, in $((total / 60)) min $((total % 60)) s"
