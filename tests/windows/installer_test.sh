#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows packages under wine, one part a run, each part in fresh
# prefixes of its own, so that the parts run side by side:
#   installer_test.sh WINDOWS_BUILD WINE VERSION LOCALE_DIR NEW_PREFIX PART [CASE]
# - prefix: makes NEW_PREFIX, a fresh prefix that each of the other parts
#   copies for each prefix it takes (a copy takes a moment, wineboot seconds);
# - packages: the zip's files; one orvane.exe in the zip and the build, with
#   no time stamp; the zip and the setup program the same bytes when made
#   again from files of other times (it makes them again, so the other parts
#   run after it);
# - english: (English UI, the user's PATH set first to C:\a;%SystemRoot%\b as
#   REG_EXPAND_SZ) a silent install puts the files, the shortcuts and the
#   installed programs entry where they belong and adds the PATH entry, so
#   that a new command interpreter finds orvane; then the entry's quiet
#   uninstall command, run as it stands, leaves the prefix's files and the
#   user's registry as they were before the install (compared with a
#   snapshot; the temporary folder, where NSIS's uninstaller leaves its copy
#   of itself for the next restart, is not compared);
# - held LANGUAGE: (English or Chinese UI) with the calculator running, the
#   uninstall (its window on an X display, and silent) and a setup over it
#   change nothing; once it has ended, the uninstall leaves all as before;
# - chinese: (Chinese UI) the shortcuts' Chinese names;
# - path CASE: one row of the table of the user's PATH (Chinese UI) before the
#   install, after it, as the user may have edited it since, and after the
#   uninstall: its type kept, its own entries as they were, the folder added
#   once and only where the whole holds at most 1,022 characters; the rows
#   are the lines below that begin with "path_case", and each is a test;
# - pages: on an X display of its own (Xvfb), the Chinese setup's pages read
#   through.
set -eu
build=$1
wine=$2
version=$3
locales=$4
fresh_prefix=$5
part=$6
wanted=${7:-}
setup=$build/packages/orvane-$version-windows-x86_64-setup.exe
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
if [ ! -f "$setup" ]; then
  echo "no $setup (NSIS could not be installed): the setup program is not tested"
  exit 77
fi
work=$(mktemp -d /tmp/orvane-installer-XXXXXX)
cleanup() {
  for prefix in "$work"/prefix-*; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
# No menu entries or desktop files on this host for the shortcuts.
export WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
user=$(id -un)
folder='C:\users\'"$user"'\AppData\Local\Programs\Orvane'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvane'

# Says why and fails; printf, so that a path's backslashes stay as they are.
fail() {
  printf '%s\n' "$*"
  exit 1
}

part_packages() {
  echo "-- the zip"
  (cd "$build" && cpack -G ZIP -B "$work/zip" >/dev/null)
  python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' \
    "$work/zip/orvane-$version-windows-x86_64.zip" | sort >"$work/listed"
  printf '%s\n' COPYING.txt README.txt orvane-manual.txt orvane-manual.zh_CN.txt orvane.exe >"$work/expected"
  diff "$work/expected" "$work/listed"

  echo "-- one executable, the same bytes from every build of the commit"
  zip=$work/zip/orvane-$version-windows-x86_64.zip
  python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("orvane.exe"))' \
    "$zip" >"$work/zip-orvane.exe"
  cmp -s "$work/zip-orvane.exe" "$build/console/orvane.exe" || fail "the zip's orvane.exe is not the build's"
  # The PE header's time stamp (at the PE signature's offset + 8) is 0.
  python3 - "$build/console/orvane.exe" <<'PY' || fail "orvane.exe carries the time of its build"
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
assert data[pe:pe + 4] == b"PE\0\0" and struct.unpack_from("<I", data, pe + 8)[0] == 0
PY
  # Packed again from files of other times, the zip and the setup program are
  # the same bytes.
  cp "$zip" "$work/first.zip"
  cp "$setup" "$work/first-setup.exe"
  touch "$build/console/orvane.exe" "$build/docs/README.txt"
  sleep 1
  (cd "$build" && cpack -G ZIP -B "$work/zip" >/dev/null && cmake --build . --target installer >/dev/null)
  cmp -s "$work/first.zip" "$zip" || fail "a second zip of the same files differs"
  cmp -s "$work/first-setup.exe" "$setup" || fail "a second setup program of the same files differs"
}

# Runs a Windows program in the prefix in use and waits for all of its own.
run() {
  "$wine" "$@"
  "$wineserver" -w
}
# A fresh prefix of this run's own, a copy of NEW_PREFIX, as prefix $1.
new_prefix() {
  [ -f "$fresh_prefix/system.reg" ] || fail "no fresh prefix $fresh_prefix"
  export WINEPREFIX="$work/prefix-$1"
  cp -a "$fresh_prefix" "$WINEPREFIX"
}
part_prefix() {
  rm -rf "$fresh_prefix"
  export WINEPREFIX="$fresh_prefix"
  run wineboot --init >/dev/null 2>&1
}
drive() { echo "$WINEPREFIX/drive_c/$1"; }
# Prints a registry value as "TYPE DATA", nothing where it is absent.
# A query that fails otherwise than by finding nothing (status 1) fails.
value() {
  query_status=0
  "$wine" reg query "$1" /v "$2" >"$work/query" 2>"$work/query-errors" || query_status=$?
  "$wineserver" -w
  # Said on standard error, as the value is read from standard output.
  [ "$query_status" -le 1 ] ||
    { echo "reg query $1 /v $2 ended with $query_status: $(cat "$work/query-errors")" >&2; exit 1; }
  tr -d '\r' <"$work/query" | sed -n "s/^    $2    \\(REG_[A-Z_]*\\)    /\\1 /p"
}
set_path() {
  run reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$1" /f >/dev/null
}
# Files of the prefix and the user's registry, for a comparison.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -path "./users/$user/Temp" -prune -o -print | sort) >"$work/$1.files"
  run reg export HKCU 'Z:'"$(echo "$work/$1.reg" | sed 's|/|\\|g')" /y >/dev/null
  iconv -f UTF-16 -t UTF-8 "$work/$1.reg" | tr -d '\r' >"$work/$1.registry"
}
# Runs the uninstall entry's quiet command as it stands, from a batch file.
uninstall() {
  command=$(value "$uninstall_key" QuietUninstallString | sed 's/^REG_SZ //')
  [ -n "$command" ] || fail "no QuietUninstallString"
  printf '@%s\r\n' "$command" >"$WINEPREFIX/drive_c/orvane-uninstall.cmd"
  run cmd /c 'C:\orvane-uninstall.cmd'
  rm "$WINEPREFIX/drive_c/orvane-uninstall.cmd"
  # The uninstaller runs on from a copy of itself in the temporary folder, and
  # the entry goes last: wait for that, so that nothing it does overlaps the
  # next step.
  tries=0
  while [ -n "$(value "$uninstall_key" DisplayName)" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 60 ] || fail "the uninstall did not end"
    sleep 1
  done
}
shortcut_to() {
  link="$(drive "users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Orvane")/$1.lnk"
  [ -f "$link" ] || fail "no shortcut $1"
  grep -a -F -q "$folder\\$2" "$link" || fail "the shortcut $1 does not lead to $2"
}

# The setup program's windows are looked at on an X display of the test's own,
# which Xvfb chooses; $display is empty where there is none.
display=
start_display() {
  if command -v Xvfb >/dev/null 2>&1; then
    Xvfb -displayfd 9 -nolisten tcp -screen 0 1024x768x24 9>"$work/display" 2>/dev/null &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null; cleanup' EXIT
    tries=0
    while [ ! -s "$work/display" ] && [ "$tries" -lt 100 ]; do
      sleep 0.1
      tries=$((tries + 1))
    done
    [ -s "$work/display" ] && display=:$(cat "$work/display")
  fi
  [ -n "$display" ] || echo "no Xvfb: the setup program's windows are not looked at"
}
# Runs a program of drive C: under the window probe on that display, which
# presses $1 on the wizard's pages and $2 in message boxes; the texts the
# windows showed are in $work/seen, and the program's status in $status.
probe() {
  cp "$build/tests/windows/window_probe.exe" "$(drive window_probe.exe)"
  status=0
  DISPLAY=$display "$wine" 'C:\window_probe.exe' 'C:\seen.txt' "$@" || status=$?
  tr -d '\r' <"$(drive seen.txt)" >"$work/seen"
  rm -f "$(drive seen.txt)" "$(drive window_probe.exe)"
}
seen() { grep -q -F -x -- "$1" "$work/seen"; }
# Fails, saying what did it ($3), unless snapshots $1 and $2 are the same.
same_snapshots() {
  diff "$work/$1.files" "$work/$2.files" || fail "$3, and files were changed"
  diff "$work/$1.registry" "$work/$2.registry" || fail "$3, and the registry was changed"
}
# The calculator runs on, reading lines from a pipe that the test holds open.
hold_calculator() {
  rm -f "$work/lines"
  mkfifo "$work/lines"
  "$wine" "$installed/orvane.exe" <"$work/lines" >/dev/null 2>&1 &
  calculator=$!
  exec 3>"$work/lines"
  printf '1+2#\r\n' >&3
  sleep 2
}
# It ends with the prefix's programs: a running one reading a pipe is not
# told of its end by wine.
release_calculator() {
  exec 3>&-
  "$wineserver" -k
  wait "$calculator" || true
}
# Ends the calculator held since the snapshot "installed", checks that
# nothing changed while it ran, and uninstalls: the prefix is then as at the
# snapshot "before".
release_then_uninstall() {
  release_calculator
  snapshot held
  same_snapshots installed held "a held file"
  uninstall
  snapshot after
  same_snapshots before after "the uninstall"
}
# Where the calculator runs, the uninstaller's window says so in the user's
# language and Cancel leaves it all as it was (the uninstaller run in place,
# so that its status is its own).
held_uninstall_says() {
  [ -n "$display" ] || return 0
  cp "$installed/uninstall.exe" "$(drive uninstall-copy.exe)"
  probe 1 2 'C:\uninstall-copy.exe' "_?=$folder"
  rm "$(drive uninstall-copy.exe)"
  [ "$status" -eq 2 ] || fail "the uninstall window with the calculator running ended with $status"
  seen "$1" || fail "the uninstall did not say the calculator runs: $(cat "$work/seen")"
}

part_english() {
  echo "-- install and uninstall, English"
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  new_prefix english
  set_path 'C:\a;%SystemRoot%\b'
  # What 1.0.0 installed and this one no longer ships is removed by an install
  # over it (the folder that holds the programs' folders as a user's has it).
  mkdir -p "$(drive "users/$user/AppData/Local/Programs")"
  snapshot before
  mkdir "$(drive "users/$user/AppData/Local/Programs/Orvane")"
  printf 'GPL\n' >"$(drive "users/$user/AppData/Local/Programs/Orvane")/COPYING"
  run "$setup" /S
  [ ! -e "$(drive "users/$user/AppData/Local/Programs/Orvane")/COPYING" ] ||
    fail "an install over 1.0.0 left its COPYING"
  for file in orvane.exe COPYING.txt README.txt orvane-manual.txt orvane-manual.zh_CN.txt uninstall.exe; do
    [ -f "$(drive "users/$user/AppData/Local/Programs/Orvane")/$file" ] || fail "not installed: $file"
  done
  cmp -s "$(drive "users/$user/AppData/Local/Programs/Orvane")/orvane.exe" "$build/console/orvane.exe" ||
    fail "the setup program's orvane.exe is not the build's"
  shortcut_to "Orvane calculator" orvane.exe
  shortcut_to "Orvane manual" orvane-manual.txt
  shortcut_to "Uninstall Orvane" uninstall.exe
  [ "$(value "$uninstall_key" DisplayName)" = "REG_SZ Orvane $version" ] || fail "no DisplayName"
  [ "$(value "$uninstall_key" DisplayVersion)" = "REG_SZ $version" ] || fail "no DisplayVersion"
  [ "$(value "$uninstall_key" Publisher)" = "REG_SZ The Orvane developers" ] || fail "no Publisher"
  [ "$(value "$uninstall_key" UninstallString)" = "REG_SZ \"$folder\\uninstall.exe\"" ] ||
    fail "UninstallString: $(value "$uninstall_key" UninstallString)"
  value "$uninstall_key" EstimatedSize | grep -q '^REG_DWORD 0x[1-9a-f]' || fail "no EstimatedSize"
  path=$(value 'HKCU\Environment' Path)
  [ "$path" = "REG_EXPAND_SZ C:\\a;%SystemRoot%\\b;$folder" ] || fail "PATH after the install: $path"
  run cmd /c orvane --version >"$work/version" 2>&1
  head -n 1 "$work/version" | tr -d '\r' | grep -qx "orvane $version" ||
    fail "a new command interpreter does not find orvane: $(cat "$work/version")"

  uninstall
  snapshot after
  same_snapshots before after "the uninstall"
}

# With the calculator running, the uninstall (its window in the language of
# the UI, $1 English or Chinese, and silent) and a setup over it change
# nothing and end with status 2; once it has ended, the uninstall leaves the
# prefix as before the install.
part_held() {
  echo "-- the calculator running: the uninstall and a setup over it change nothing, $wanted"
  case $wanted in
    English) message="Orvane is running: close the calculator first, then choose Retry. (orvane.exe is in use and cannot be changed; nothing has been changed.)" ;;
    Chinese) chinese_ui
      message="Orvane 正在运行：请先关闭计算器，然后选择“重试”。（orvane.exe 正在使用，无法更改；什么都没有改动。）" ;;
    *) fail "no language $wanted" ;;
  esac
  start_display
  new_prefix "held-$wanted"
  snapshot before
  run "$setup" /S
  installed=$(drive "users/$user/AppData/Local/Programs/Orvane")
  snapshot installed
  hold_calculator
  held_uninstall_says "$message"
  status=0
  "$wine" "$installed/uninstall.exe" /S "_?=$folder" || status=$?
  [ "$status" -eq 2 ] || fail "the uninstall with the calculator running ended with $status, not 2"
  status=0
  "$wine" "$setup" /S || status=$?
  [ "$status" -eq 2 ] || fail "the setup with the calculator running ended with $status, not 2"
  release_then_uninstall
}

# The Chinese setup's shortcuts, installed and uninstalled.
part_chinese() {
  echo "-- the shortcuts, Chinese"
  chinese_ui
  new_prefix chinese
  run "$setup" /S
  shortcut_to "Orvane 计算器" orvane.exe
  shortcut_to "Orvane 使用手册" orvane-manual.zh_CN.txt
  shortcut_to "卸载 Orvane" uninstall.exe
  uninstall
  [ -z "$(value "$uninstall_key" DisplayName)" ] || fail "the installed programs entry is still there"
}

chinese_ui() { export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 LOCPATH=$locales; }

# Sets the user's PATH: "absent" deletes it, else TYPE VALUE.
set_user_path() {
  if [ "$1" = absent ]; then
    run reg delete 'HKCU\Environment' /v Path /f >/dev/null 2>&1 || true
  else
    run reg add 'HKCU\Environment' /v Path /t "$1" /d "$2" /f >/dev/null
  fi
}
# Prints the user's PATH as "TYPE VALUE", or "absent".
user_path() {
  shown=$(value 'HKCU\Environment' Path)
  printf '%s\n' "${shown:-absent}"
}
# A PATH that holds $1 characters once the folder is added after a ";".
path_of_length() {
  python3 -c 'import sys
n = int(sys.argv[1]) - len(sys.argv[2]) - 1
entries = ";".join(r"C:\t%03d" % i for i in range(n // 4))[:n]
print(entries[:-1] + "x" if entries.endswith(";") else entries)' "$1" "$folder"
}
# Runs a row of the table where it is the one wanted: its name, the PATH's
# type and value before the install, "TYPE VALUE" after it, the user's edit
# ("-" none, "again" a second install) and "TYPE VALUE" after the uninstall.
found=no
path_case() {
  name=$1 type=$2 before=$3 with=$4 edit=$5 after=$6
  [ "$name" = "$wanted" ] || return 0
  found=yes
  set_user_path "$type" "$before"
  run "$setup" /S
  [ "$(user_path)" = "$with" ] || fail "$name: PATH after the install: $(user_path)"
  case $edit in
    -) ;;
    again) run "$setup" /S
      [ "$(user_path)" = "$with" ] || fail "$name: PATH after a second install: $(user_path)" ;;
    *) set_user_path "${with%% *}" "$edit" ;;
  esac
  uninstall
  [ "$(user_path)" = "$after" ] || fail "$name: PATH after the uninstall: $(user_path)"
}
# The row of the table named $wanted, in a prefix of its own.
part_path() {
  echo "-- the PATH's case $wanted, Chinese"
  chinese_ui
  new_prefix "path-$wanted"
  f=$folder
  upper=$(printf '%s' "$f" | tr '[:lower:]' '[:upper:]')
  at1022=$(path_of_length 1022)
  at1023=$(path_of_length 1023)
  at1024=$(path_of_length 1024)
  [ "${#at1022}" -eq $((1022 - ${#f} - 1)) ] && [ "${#at1024}" -eq $((1024 - ${#f} - 1)) ] ||
    fail "path_of_length"
  #         name               type           before               after the install                        edit                after the uninstall
  path_case absent             absent         ''                   "REG_EXPAND_SZ $f"                       -                   absent
  path_case reg_sz             REG_SZ         'C:\a'               "REG_SZ C:\\a;$f"                        -                   'REG_SZ C:\a'
  path_case reg_sz_vars        REG_SZ         '%SystemRoot%\b'     "REG_SZ %SystemRoot%\\b;$f"              -                   'REG_SZ %SystemRoot%\b'
  path_case reg_expand_sz      REG_EXPAND_SZ  'C:\a;%SystemRoot%\b' "REG_EXPAND_SZ C:\\a;%SystemRoot%\\b;$f" -                  'REG_EXPAND_SZ C:\a;%SystemRoot%\b'
  path_case empty              REG_EXPAND_SZ  ''                   "REG_EXPAND_SZ $f"                       -                   'REG_EXPAND_SZ '
  path_case final_semicolon    REG_EXPAND_SZ  'C:\a;'              "REG_EXPAND_SZ C:\\a;$f;"                -                   'REG_EXPAND_SZ C:\a;'
  path_case double_semicolon   REG_EXPAND_SZ  'C:\a;;C:\b'         "REG_EXPAND_SZ C:\\a;;C:\\b;$f"          -                   'REG_EXPAND_SZ C:\a;;C:\b'
  path_case in_capitals        REG_SZ         "C:\\a;$upper;C:\\b" "REG_SZ C:\\a;$upper;C:\\b"             -                   "REG_SZ C:\\a;$upper;C:\\b"
  path_case length_1022        REG_EXPAND_SZ  "$at1022"            "REG_EXPAND_SZ $at1022;$f"               -                   "REG_EXPAND_SZ $at1022"
  path_case length_1023        REG_EXPAND_SZ  "$at1023"            "REG_EXPAND_SZ $at1023"                  -                   "REG_EXPAND_SZ $at1023"
  path_case length_1024        REG_EXPAND_SZ  "$at1024"            "REG_EXPAND_SZ $at1024"                  -                   "REG_EXPAND_SZ $at1024"
  path_case edited_since       REG_SZ         'C:\a'               "REG_SZ C:\\a;$f"                        "C:\\new;$f;C:\\a"  'REG_SZ C:\new;C:\a'
  path_case edited_in_capitals REG_SZ         'C:\a'               "REG_SZ C:\\a;$f"                        "C:\\a;$upper"      'REG_SZ C:\a'
  path_case made_then_added_to absent         ''                   "REG_EXPAND_SZ $f"                       "$f;C:\\mine"       'REG_EXPAND_SZ C:\mine'
  path_case second_install     REG_SZ         'C:\a'               "REG_SZ C:\\a;$f"                        again               'REG_SZ C:\a'
  [ "$found" = yes ] || fail "no PATH case $wanted"
  [ -z "$(value "$uninstall_key" DisplayName)" ] || fail "the installed programs entry is still there"
}

part_pages() {
  chinese_ui
  start_display
  [ -n "$display" ] || { echo "no Xvfb: the setup program's windows are not looked at"; exit 77; }
  new_prefix pages
  echo "-- the setup's pages, Chinese"
  set_user_path REG_SZ 'C:\a'
  snapshot before
  cp "$setup" "$(drive setup.exe)"
  probe 1 2 'C:\setup.exe'
  rm "$(drive setup.exe)"
  [ "$status" -eq 0 ] || fail "the setup's pages ended with $status"
  [ "$(user_path)" = "REG_SZ C:\a;$folder" ] || fail "PATH after the setup's pages: $(user_path)"
  # Its foot names the program; the finish page says what became of the PATH;
  # no line of the tool's own English, no stray quotes in its Chinese.
  seen "Orvane $version" || fail "no foot 'Orvane $version' on the pages"
  seen "已把 $folder 添加到您的 PATH：此后打开的命令提示符窗口都能找到 orvane。" ||
    fail "the finish page does not say the PATH changed"
  seen "创建文件夹：C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Orvane" ||
    fail "the folder's line is not the setup's own: $(grep 创建 "$work/seen")"
  if grep -E 'Nullsoft|Size:|Files:|"创建|Kb' "$work/seen"; then
    fail "English or stray quotes in the Chinese setup"
  fi
  grep -q '^创建快捷方式: ' "$work/seen" || fail "the details list was not read: $(cat "$work/seen")"
  uninstall
  snapshot after
  same_snapshots before after "the uninstall after the pages"
}

case $part in
  prefix | packages | english | held | chinese | path | pages) "part_$part" ;;
  *) fail "no part $part" ;;
esac
echo "installer checks passed: $part $wanted"
