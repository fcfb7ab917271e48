#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the project's version, as CMakeLists.txt's project() gives it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
sed -n 's/^project(orvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt
