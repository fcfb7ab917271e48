#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the source of the commit checked out as a gzipped tar whose files sit
# under orvane-VERSION/, the corresponding source published with the binaries:
#   source-archive.sh OUT.tar.gz
# Uncommitted changes are not in it, and it says so.
set -euo pipefail
out=$1
cd "$(dirname "${BASH_SOURCE[0]}")/.."
version=$(bash scripts/version.sh)
git rev-parse --verify -q HEAD >/dev/null ||
  { echo "source-archive.sh: not a git checkout, so no source archive" >&2; exit 1; }
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "source-archive.sh: uncommitted changes are not in $out" >&2
git archive --format=tar.gz --prefix="orvane-$version/" -o "$out" HEAD
