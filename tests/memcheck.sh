#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a piped session under valgrind's memcheck: fails on any error and unless
# every heap block was freed.  memcheck.sh PROGRAM INPUT
set -eu
log=$(mktemp)
trap 'rm -f "$log"' EXIT
LC_ALL=C.UTF-8 valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
  --show-leak-kinds=all --errors-for-leak-kinds=all --log-file="$log" "$1" <"$2" >/dev/null || {
  cat "$log"
  exit 1
}
grep -q 'All heap blocks were freed' "$log" || { cat "$log"; exit 1; }
grep -E 'ERROR SUMMARY|total heap usage' "$log"
