#!/usr/bin/env bash
# Cross-builds the self-contained Windows executable build/windows/console/orvane.exe
# with Debian's MinGW-w64 (installing it with apt-get where it may).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh windows
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON "$@" >/dev/null
cmake --build build/windows -j "$(nproc)" --target orvane >/dev/null
echo "built build/windows/console/orvane.exe"
