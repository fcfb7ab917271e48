#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the calculator, optimised, with what it needs to speak the user's
# language (its translations), as the quick start does:
#   build.sh [BUILD_DIR]     (default build/release)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build/release}
# Each stage says what it does, and the compiler's progress shows as it goes
# (the first build takes a while).
echo "build: looking for the packages the build needs" >&2
bash scripts/setup.sh build
echo "build: configuring $build" >&2
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF >/dev/null
echo "build: compiling the calculator and its translations in $build ($(nproc) jobs)" >&2
cmake --build "$build" --target orvane -j "$(nproc)" | grep --line-buffered -E '^\[ *[0-9]+%\]' >&2
echo "build: done, $build/console/orvane" >&2
