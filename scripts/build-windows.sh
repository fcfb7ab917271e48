#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the self-contained Windows executable build/windows/console/orvane.exe
# with Debian's MinGW-w64 (installing it with apt-get where it may), and the
# console probe its tests run under wine (build/windows/tests/windows/), and,
# where NSIS is installed, the setup program (build/windows/packages/).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh windows
# The toolchain file only counts when the build folder is first configured.
toolchain=()
[ -f build/windows/CMakeCache.txt ] || toolchain=(-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake)
cmake -S . -B build/windows "${toolchain[@]}" -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON "$@" \
  >/dev/null
cmake --build build/windows -j "$(nproc)" --target orvane console_probe window_probe >/dev/null
echo "built build/windows/console/orvane.exe"
# The setup program, where NSIS is installed.
if command -v makensis >/dev/null 2>&1; then
  cmake --build build/windows --target installer >/dev/null
  echo "built build/windows/packages/orvane-$(bash scripts/version.sh)-windows-x86_64-setup.exe"
fi
