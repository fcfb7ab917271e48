#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the page with Debian's emscripten (scripts/setup.sh web installs it):
#   build/web/                  the page, its .js and .wasm, for a server or a folder
#   build/web-single/orvane.html  the same page in one file, which opens from file://
# Both carry the source archive's name; build/web/ holds the archive itself
# where this is a git checkout.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v emcmake >/dev/null || { echo "emscripten is missing: run scripts/setup.sh web" >&2; exit 1; }
# emscripten's JavaScript optimiser needs Debian's acorn, which a Node.js
# other than Debian's does not find by itself.
[ -d /usr/share/nodejs ] && export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Debian's cache of emscripten's libraries is complete (nothing is fetched);
# a user who cannot write its lock works on a copy of it.
if [ -z "${EM_CACHE:-}" ]; then
  EM_CACHE=/usr/share/emscripten/cache
  if [ ! -w "$EM_CACHE" ]; then
    [ -d build/em-cache ] || { mkdir -p build && cp -r "$EM_CACHE" build/em-cache; }
    EM_CACHE=$PWD/build/em-cache
  fi
  export EM_CACHE
fi
version=$(sed -n 's/^project(orvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# emcmake's own emulator flag is refused by newer Node.js: node alone runs
# what the configuration tries.
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF \
  -DORVANE_WERROR=ON -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" >/dev/null
cmake --build build/web-cmake -j "$(nproc)" >/dev/null
rm -rf build/web build/web-single
python3 web/assemble.py web build/web-cmake/web "$version" build/web build/web-single/orvane.html
if git rev-parse --git-dir >/dev/null 2>&1; then
  bash scripts/source-archive.sh "build/web/orvane-$version-source.tar.gz" >/dev/null
fi
size=$(cat build/web/index.html build/web/orvane.css build/web/page.js build/web/orvane.js \
  build/web/orvane.wasm | gzip -9 | wc -c)
# The page and all it loads within 100 KB gzipped: a school's slow line, a phone.
budget=102400
if [ "$size" -gt "$budget" ]; then
  echo "the page and what it loads take $size bytes gzipped, more than $budget" >&2
  exit 1
fi
echo "built build/web/ and build/web-single/orvane.html ($size bytes gzipped)"
