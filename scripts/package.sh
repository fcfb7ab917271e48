#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package (orvane_VERSION_amd64.deb) and the Windows zip
# (orvane-VERSION-windows-x86_64.zip, orvane.exe with its read-me) into
# build/packages/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh package
bash scripts/configure-debian.sh build/deb
cmake --build build/deb -j "$(nproc)" >/dev/null
(cd build/deb && cpack -G DEB -B "$PWD/../packages" >/dev/null)
bash scripts/build-windows.sh >/dev/null
(cd build/windows && cpack -G ZIP -B "$PWD/../packages" >/dev/null)
rm -rf build/packages/_CPack_Packages
ls -1 build/packages/*.deb build/packages/*.zip
