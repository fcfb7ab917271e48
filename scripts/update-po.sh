#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Extracts the messages (the strings given to message(), or marked with
# to_translate() in a table) into build/po/orvane.pot and merges them into
# every po/LANG.po; with --check, only
# fails when a .po lacks a translation of a message.
#   update-po.sh [--check]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
pot=build/po/orvane.pot
mkdir -p build/po
xgettext --language=C++ --keyword=message --keyword=to_translate --from-code=UTF-8 --package-name=orvane \
  --add-comments=TRANSLATORS: --no-location --output="$pot" text/*.cpp learn/*.cpp terminal/*.cpp console/*.cpp
for po in po/*.po; do
  if [ "${1:-}" = --check ]; then
    msgcmp "$po" "$pot"  # every message of the source has its translation
  else
    msgmerge --quiet --update --backup=none "$po" "$pot"
  fi
done
