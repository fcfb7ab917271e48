#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows packages' text files read rightly in Notepad's terms: CR LF at
every line's end, a byte-order mark where the text is not ASCII, COPYING.txt
the GPL's text as COPYING has it; and README.txt names every option that
--help lists.

    windows_text_test.py WINDOWS_DOCS_DIR SOURCE_DIR ORVANE_BINARY
"""
import os
import re
import subprocess
import sys

docs, source, binary = sys.argv[1:4]


def lines_end_in_crlf(name, data):
    """Every line feed follows a carriage return, and the text ends in one."""
    assert data.endswith(b"\r\n"), f"{name} does not end in CR LF"
    assert data.count(b"\n") == data.count(b"\r\n"), f"{name} has a line feed alone"


def main():
    for name in ("README.txt", "orvane-manual.txt", "orvane-manual.zh_CN.txt", "COPYING.txt"):
        with open(os.path.join(docs, name), "rb") as text:
            data = text.read()
        lines_end_in_crlf(name, data)
        if any(byte > 0x7F for byte in data):
            assert data.startswith(b"\xef\xbb\xbf"), f"{name} is not ASCII and has no byte-order mark"
    with open(os.path.join(docs, "COPYING.txt"), "rb") as ours, \
            open(os.path.join(source, "COPYING"), "rb") as theirs:
        assert ours.read().replace(b"\r\n", b"\n") == theirs.read(), "COPYING.txt is not COPYING"
    usage = subprocess.run([binary, "--help"], capture_output=True, check=True,
                           env={"PATH": "/usr/bin:/bin", "LC_ALL": "C"}).stdout.decode()
    options = set()
    for short, long in re.findall(r"^ {2,6}(?:(-\w), )?(--[a-z][\w-]*)", usage, re.M):
        options.update(o for o in (short, long) if o)
    options = sorted(options)
    with open(os.path.join(docs, "README.txt"), encoding="utf-8-sig") as readme:
        text = readme.read()
    missing = [o for o in options if not re.search(re.escape(o) + r"(?![\w-])", text)]
    assert not missing, f"README.txt does not name {missing}"
    print(f"Windows text checks passed ({len(options)} options named)")


main()
