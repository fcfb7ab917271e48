#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks what a user installs: the files `cmake --install` puts in a DESTDIR,
# the installed calculator on a piped session and in Chinese (its
# translations found), both manual pages under groff and man, and the Debian
# package, made from a hardened build as scripts/package.sh makes it: its
# contents and lintian's pedantic verdict; and the source archive published
# with the packages, which must build on its own.
#   package_test.sh BUILD_DIR SOURCE_DIR LOCALE_DIR
set -eu
build=$1
source=$2
locales=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "-- install into a DESTDIR"
DESTDIR="$work/root" cmake --install "$build" --prefix /usr/local >/dev/null
for file in bin/orvane lib/orvane/modules/interactive.so share/man/man1/orvane.1 share/man/zh_CN/man1/orvane.1 \
  share/doc/orvane/copyright share/doc/orvane/changelog share/locale/zh_CN/LC_MESSAGES/orvane.mo; do
  [ -f "$work/root/usr/local/$file" ] || { echo "missing after install: $file"; exit 1; }
done
LC_ALL=C.UTF-8 "$work/root/usr/local/bin/orvane" <"$source/tests/sessions/outcomes.in" >"$work/out"
cmp "$work/out" "$source/tests/sessions/outcomes.utf8.out"
LOCPATH=$locales LC_ALL=zh_CN.UTF-8 "$work/root/usr/local/bin/orvane" --bogus 2>"$work/errors" &&
  { echo "--bogus was accepted"; exit 1; }
grep -q '无法识别的选项' "$work/errors" || { echo "no translation:"; cat "$work/errors"; exit 1; }
# On a terminal the installed calculator loads the interactive library
# installed beside its folder.
python3 - "$work/root/usr/local/bin/orvane" <<'PYTHON' >"$work/terminal" 2>&1 ||
import os, pty, select, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execve(sys.argv[1], [sys.argv[1]], {"TERM": "xterm", "LC_ALL": "C.UTF-8", "LD_DEBUG": "files"})
seen, end = b"", time.time() + 10
while b"-----\r\n" not in seen and time.time() < end:
    if select.select([fd], [], [], 0.1)[0]:
        seen += os.read(fd, 4096)
os.kill(pid, 9)
sys.stdout.write(seen.decode("utf-8", "replace"))
PYTHON
  { echo "the installed calculator did not start on a terminal:"; cat "$work/terminal"; exit 1; }
grep -q "file=$work/root/usr/local/bin/../lib/orvane/modules/interactive.so" "$work/terminal" ||
  { echo "the installed calculator did not load its interactive library:"; cat "$work/terminal"; exit 1; }
grep -q 'line editing is off' "$work/terminal" &&
  { echo "the installed calculator has no line editing:"; cat "$work/terminal"; exit 1; }

echo "-- the quick start's build, then the install"
bash "$source/scripts/build.sh" "$work/quick"
cmake --install "$work/quick" --prefix "$work/prefix" >/dev/null
[ -f "$work/prefix/share/locale/zh_CN/LC_MESSAGES/orvane.mo" ] ||
  { echo "the install after the quick start has no translations"; exit 1; }
LOCPATH=$locales LC_ALL=zh_CN.UTF-8 "$work/quick/console/orvane" --help >"$work/help"
grep -q '^用法：orvane' "$work/help" || { echo "the quick start's binary is not in Chinese:"; cat "$work/help"; exit 1; }

echo "-- manual pages"
for page in man1/orvane.1 zh_CN/man1/orvane.1; do
  file=$work/root/usr/local/share/man/$page
  grep -q 'orvane @ORVANE_VERSION@' "$file" || { echo "$page: no version"; exit 1; }
  warnings=$(groff -K utf8 -Tutf8 -man -ww -z "$file" 2>&1)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
  MANWIDTH=80 MANPAGER=cat man -l "$file" >"$work/page" 2>"$work/page-errors"
  [ ! -s "$work/page-errors" ] || { echo "$page:"; cat "$work/page-errors"; exit 1; }
  grep -q 'ORVANE(1)' "$work/page" || { echo "$page: man shows no page"; exit 1; }
  # Rendered for 80 columns, no line is wider, counted as a terminal shows it.
  wide=$(python3 -c '
import sys, unicodedata
for line in open(sys.argv[1], encoding="utf-8"):
    line = line.rstrip("\n")
    if sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line) > 80:
        print(line)' "$work/page")
  [ -z "$wide" ] || { echo "$page: lines wider than 80 columns:"; echo "$wide"; exit 1; }
  # Chinese puts no blank after its full-width punctuation.
  if [ "${page%%/*}" = zh_CN ] && blank=$(grep -E '[，。；：、] ' "$work/page"); then
    echo "$page: a blank after full-width punctuation:"; echo "$blank"; exit 1
  fi
done

echo "-- Debian package"
bash "$source/scripts/configure-debian.sh" "$work/deb"
cmake --build "$work/deb" -j "$(nproc)" >/dev/null
(cd "$work/deb" && cpack -G DEB -B "$work/packages" >/dev/null)
deb=$work/packages/orvane_@ORVANE_VERSION@_amd64.deb
[ -f "$deb" ] || { echo "no $deb"; ls "$work/packages"; exit 1; }
dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -v '/$' >"$work/listed"
cat >"$work/expected" <<LIST
./usr/bin/orvane
./usr/lib/orvane/modules/interactive.so
./usr/share/doc/orvane/changelog.gz
./usr/share/doc/orvane/copyright
./usr/share/lintian/overrides/orvane
./usr/share/locale/zh_CN/LC_MESSAGES/orvane.mo
./usr/share/man/man1/orvane.1.gz
./usr/share/man/zh_CN/man1/orvane.1.gz
LIST
diff "$work/expected" "$work/listed"
dpkg-deb -f "$deb" Depends | grep -q libreadline || { echo "no readline in Depends"; exit 1; }
# Debian's policy: the C++ runtime as the shared library of its own package,
# for the executable itself (the interactive library links it anyway).
dpkg-deb -f "$deb" Depends | grep -q libstdc++6 || { echo "no libstdc++6 in Depends"; exit 1; }
dpkg-deb -x "$deb" "$work/deb-files"
readelf -d "$work/deb-files/usr/bin/orvane" | grep -q 'NEEDED.*\[libstdc++\.so\.6\]' ||
  { echo "the packaged orvane does not link the shared libstdc++"; exit 1; }
# Every tag counts, informational and pedantic ones included, except lintian's
# own remark on running as root.
report=$(lintian --pedantic -I "$deb" 2>&1 | grep -v -e 'running with root privileges' -e '^$' || true)
if [ -n "$report" ]; then
  echo "lintian: $report"
  exit 1
fi
echo "-- the source archive builds on its own"
if git -C "$source" rev-parse --verify -q HEAD >/dev/null 2>&1; then
  bash "$source/scripts/source-archive.sh" "$work/source.tar.gz" 2>/dev/null
  mkdir "$work/unpacked"
  tar -xzf "$work/source.tar.gz" -C "$work/unpacked"
  tree=$work/unpacked/orvane-@ORVANE_VERSION@
  [ -f "$tree/COPYING" ] || { echo "the source archive has no COPYING"; exit 1; }
  [ "$(cat "$tree/SOURCE_DATE_EPOCH")" = "$(git -C "$source" log -1 --format=%ct HEAD)" ] ||
    { echo "the source archive does not carry its commit's time"; exit 1; }
  cmake -S "$tree" -B "$work/from-source" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$work/from-source" -j "$(nproc)" >/dev/null
  "$work/from-source/console/orvane" --version | grep -q '^orvane @ORVANE_VERSION@' ||
    { echo "the archive's build gives no version"; exit 1; }
  LC_ALL=C.UTF-8 "$work/from-source/console/orvane" <"$source/tests/sessions/outcomes.in" >"$work/out"
  cmp "$work/out" "$source/tests/sessions/outcomes.utf8.out"
else
  echo "not a git checkout: no source archive to build"
fi
echo "package checks passed"
