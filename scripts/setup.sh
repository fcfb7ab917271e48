#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that are missing for a purpose:
#   setup.sh build   what building the calculator needs
#   setup.sh test    that, and what the whole test suite needs
#   setup.sh bench   that, and what the benchmarks and the comparison need
# On a system without dpkg it only says which packages it expects.
set -euo pipefail

build_packages=(g++ cmake make)
test_packages=(libgtest-dev locales clang-format clang-tidy git valgrind clang libclang-rt-14-dev)

bench_packages=(libbenchmark-dev bc python3 time qalc)

packages=("${build_packages[@]}")
case "${1:-build}" in
  build) ;;
  test) packages+=("${test_packages[@]}") ;;
  bench) packages+=("${bench_packages[@]}") ;;
  *) echo "usage: $0 [build|test|bench]" >&2; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1; then
  echo "setup: not a Debian system; make sure these are installed: ${packages[*]}" >&2
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: please install these packages: ${missing[*]}" >&2
  exit 1
fi
echo "setup: installing ${missing[*]}" >&2
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
