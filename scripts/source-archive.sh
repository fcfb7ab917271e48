#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the source of the commit checked out as a gzipped tar whose files sit
# under orvane-VERSION/, the corresponding source published with the binaries:
#   source-archive.sh OUT.tar.gz
# Uncommitted changes are not in it, and it says so. Having no history, it
# carries the commit's time in SOURCE_DATE_EPOCH, so that packages built from
# it are the same bytes as those built from the checkout.
set -euo pipefail
out=$1
cd "$(dirname "${BASH_SOURCE[0]}")/.."
version=$(bash scripts/version.sh)
git rev-parse --verify -q HEAD >/dev/null ||
  { echo "source-archive.sh: not a git checkout, so no source archive" >&2; exit 1; }
[ -z "$(git status --porcelain --untracked-files=no)" ] ||
  echo "source-archive.sh: uncommitted changes are not in $out" >&2
git archive --format=tar.gz --prefix="orvane-$version/" -o "$out" \
  --add-virtual-file="orvane-$version/SOURCE_DATE_EPOCH:$(git log -1 --format=%ct HEAD)
" HEAD
