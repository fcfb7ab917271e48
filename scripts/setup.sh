#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, with apt-get, the Debian packages that are missing for a purpose:
#   setup.sh build     what building the calculator needs
#   setup.sh test      that, and what the whole test suite needs
#   setup.sh windows   that, and the MinGW-w64 cross compiler and the tools of
#                      the Windows packages (icon, text manuals, NSIS)
#   setup.sh bench     that, and what the benchmarks and the comparison need
#   setup.sh package   that, and what the packages and their checks need
#   setup.sh web       what the page needs: Debian's emscripten and chromium,
#                      Node.js and npm (Debian's, where no Node.js 18 or later
#                      is there), and the tests' npm modules, from web/'s
#                      lockfile with npm ci
# The packages for building and testing the Windows build (the cross compiler,
# its tools, wine, tmux, and Xvfb for the setup program's windows) are
# installed where they can be; without them those tests say so and skip.
# On a system without dpkg it only says which packages it expects.
set -euo pipefail

build_packages=(g++ cmake make libreadline-dev libmimalloc-dev gettext)
test_packages=(libgtest-dev locales clang-format clang-tidy git valgrind clang libclang-rt-14-dev
  tmux groff-base man-db dpkg-dev lintian python3 python3-pyte python3-jsonschema unicode-data)
# python3 makes the string tables and the icon, icoutils packs the icon, groff
# lays out the text manuals and nsis makes the setup program.
windows_packages=(g++-mingw-w64-x86-64-posix python3 icoutils groff-base nsis)
wine_packages=(wine wine64 tmux xvfb)
bench_packages=(libbenchmark-dev bc python3 time qalc gawk apcalc)
package_packages=(dpkg-dev zip g++-mingw-w64-x86-64-posix python3 icoutils groff-base nsis)
web_packages=(emscripten chromium python3 zip)
# A Node.js that is not Debian's (NodeSource's, say) brings its own npm, and
# Debian's npm would conflict with it.
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if [ "$node_major" -lt 18 ]; then web_packages+=(nodejs npm); fi

required=("${build_packages[@]}")
optional=()
case "${1:-build}" in
  build) ;;
  test) required+=("${test_packages[@]}"); optional+=("${windows_packages[@]}" "${wine_packages[@]}") ;;
  windows) required+=("${windows_packages[@]}") ;;
  bench) required+=("${bench_packages[@]}") ;;
  package) required+=("${package_packages[@]}") ;;
  web) required=("${web_packages[@]}") ;;
  *) echo "usage: $0 [build|test|windows|bench|package|web]" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup: not a Debian system; make sure these are installed: ${required[*]} ${optional[*]}" >&2
  exit 0
fi

missing_of() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      echo "$package"
  done
}
mapfile -t missing < <(missing_of "${required[@]}")
mapfile -t missing_optional < <(missing_of "${optional[@]}")
# The page's tests' modules, exactly as the lockfile has them; no browser is
# downloaded (puppeteer-core drives Debian's chromium).
# Once installed they are kept, and installed again only when the lockfile
# changes (npm keeps its own copy of it in node_modules).
npm_modules() {
  [ "${1:-build}" = web ] || return 0
  local web
  web="$(dirname "${BASH_SOURCE[0]}")/../web"
  if [ -f "$web/node_modules/.orvane-lockfile" ] &&
    cmp -s "$web/package-lock.json" "$web/node_modules/.orvane-lockfile"; then
    return 0
  fi
  (cd "$web" && npm ci --ignore-scripts --no-audit --no-fund >/dev/null &&
    cp package-lock.json node_modules/.orvane-lockfile)
}
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_optional[@]} -eq 0 ]; then
  npm_modules "${1:-build}"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: please install these packages: ${missing[*]} ${missing_optional[*]}" >&2
  [ ${#missing[@]} -eq 0 ]
  exit
fi
install() {
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
    "$@" >/dev/null
}
echo "setup: installing ${missing[*]} ${missing_optional[*]}" >&2
"${as_root[@]}" apt-get update -qq || echo "setup: apt-get update failed" >&2
[ ${#missing[@]} -eq 0 ] || install "${missing[@]}"
if [ ${#missing_optional[@]} -gt 0 ] && ! install "${missing_optional[@]}"; then
  echo "setup: could not install ${missing_optional[*]}; the tests that need them will skip" >&2
fi
npm_modules "${1:-build}"
exit 0
