#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the packages into build/packages/:
#   package.sh [all|debian|windows|web]   (default all: the first three)
# debian: orvane_VERSION_amd64.deb. windows: orvane-VERSION-windows-x86_64.zip
# (orvane.exe, its read-me, its manuals as text and COPYING.txt) and the setup
# program orvane-VERSION-windows-x86_64-setup.exe. web: orvane-VERSION-web.zip
# (the page's folder, and the page in one file). All write the source
# archive of the commit checked out, orvane-VERSION-source.tar.gz, to be
# published with the binaries (the GPL's corresponding source); it builds on
# its own.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
what=${1:-all}
case "$what" in
  all | debian | windows | web) ;;
  *) echo "usage: $0 [all|debian|windows|web]" >&2; exit 2 ;;
esac
version=$(bash scripts/version.sh)
mkdir -p build/packages
made=()

if [ "$what" = web ]; then
  bash scripts/setup.sh web
  bash scripts/build-web.sh >/dev/null
  rm -f build/packages/orvane-"$version"-web.zip
  (cd build && zip -qr "packages/orvane-$version-web.zip" web web-single)
  made+=(build/packages/orvane-"$version"-web.zip)
fi
[ "$what" = web ] || bash scripts/setup.sh package
if [ "$what" = all ] || [ "$what" = debian ]; then
  bash scripts/configure-debian.sh build/deb
  cmake --build build/deb -j "$(nproc)" >/dev/null
  (cd build/deb && cpack -G DEB -B "$PWD/../packages" >/dev/null)
  made+=(build/packages/orvane_"$version"_amd64.deb)
fi
if [ "$what" = all ] || [ "$what" = windows ]; then
  bash scripts/build-windows.sh >/dev/null
  (cd build/windows && cpack -G ZIP -B "$PWD/../packages" >/dev/null)
  cp build/windows/packages/orvane-"$version"-windows-x86_64-setup.exe build/packages/
  made+=(build/packages/orvane-"$version"-windows-x86_64.zip
    build/packages/orvane-"$version"-windows-x86_64-setup.exe)
fi
rm -rf build/packages/_CPack_Packages

# The source of exactly this commit, where this is a git checkout.
source_archive=build/packages/orvane-$version-source.tar.gz
if bash scripts/source-archive.sh "$source_archive"; then
  made+=("$source_archive")
fi
ls -1 "${made[@]}"
