#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures BUILD_DIR as the release build that the Debian package is made
# from: Debian's hardening flags from dpkg-buildflags (fortify, stack
# protector, relro and now), with stack clash protection, control-flow
# protection and PIE on top, and the C++ runtime as shared libraries.
#   configure-debian.sh BUILD_DIR [CMAKE_ARGUMENT...]
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
shift
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cxxflags+=" -fstack-clash-protection -fcf-protection -fPIE"
ldflags="$(dpkg-buildflags --get LDFLAGS) -pie"
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF \
  -DORVANE_STATIC_CXX_RUNTIME=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" "$@" >/dev/null
