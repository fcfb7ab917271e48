#!/usr/bin/env bash
# Builds the Debian package (orvane_VERSION_amd64.deb) and the Windows zip
# (orvane-VERSION-windows-x86_64.zip, orvane.exe with its read-me) into
# build/packages/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh package
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target orvane >/dev/null
(cd build/release && cpack -G DEB -B "$PWD/../packages" >/dev/null)
bash scripts/build-windows.sh >/dev/null
(cd build/windows && cpack -G ZIP -B "$PWD/../packages" >/dev/null)
rm -rf build/packages/_CPack_Packages
ls -1 build/packages/*.deb build/packages/*.zip
