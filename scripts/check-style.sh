#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source file is not clang-formatted or clang-tidy has anything to
# say. Needs the compile commands of a configured build: check-style.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build/release}
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}"
mapfile -t units < <(git ls-files 'engine/*.cpp' 'text/*.cpp' 'learn/*.cpp' 'terminal/*.cpp' 'console/*.cpp' 'tests/*.cpp' 'bench/*.cpp' |
  grep -v -E '_windows\.cpp$|_web\.cpp$|^tests/fuzz/|^tests/windows/')
if ! report=$(printf '%s\n' "${units[@]}" | xargs -P "$(nproc)" -n 2 clang-tidy -p "$build" --quiet --extra-arg=-Wno-unknown-warning-option 2>&1); then
  grep -v -E '^[0-9]+ warnings? generated\.$' <<<"$report" >&2
  exit 1
fi
echo "style: ${#sources[@]} files formatted, ${#units[@]} translation units clean"
