#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the result text's fast path against its exact path on COUNT doubles
# (a billion unless told), on every core: scripts/check-format.sh [COUNT [SEED]].
# Builds the release tree first when it is not there.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-1000000000}
seed=${2:-1}
if [ ! -x build/release/tests/format_check ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release --target format_check -j"$(nproc)" >/dev/null
fi
build/release/tests/format_check "$count" "$seed"
