#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Windows packages' text files read rightly in Notepad's terms: CR LF at
every line's end, a byte-order mark where the text is not ASCII, COPYING.txt
the GPL's text as COPYING has it; README.txt names every option that --help
lists; and the manuals are Windows' own, laid out as Notepad finds words: no
word broken by a hyphen of the layout, no Chinese line that begins with a
closing mark or ends with an opening bracket, no blank beside a full-width
mark but in the calculator's own texts, which stand as they are.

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


# Where the POSIX manual page differs from Windows: none of these is there.
POSIX_ONLY = ("LC_MESSAGES", "LC_CTYPE", "LANGUAGE", "readline", "inputrc", "Ctrl+\\", "fg",
              "orvane &", "TERM", "NO_COLOR", "printf", "SIGTERM")
# What a Windows user looks for: each of these is.
WINDOWS_OWN = ("/?", "UTF-16", "GBK", "Ctrl+Break", "WT_SESSION", "_?=", "1022|1,022")
OPENING = "（「“《"
CLOSING = "）」”》，。；：、！？"


def check_manual(name, text, calculator_texts, chinese):
    """The manual for Windows, as a user reads it in Notepad; in Chinese, the
    marks as Chinese is set."""
    lines = text.split("\r\n")
    assert lines[0].lstrip("\ufeff").startswith("Orvane "), f"{name} starts with {lines[0]!r}"
    for word in POSIX_ONLY:
        found = re.search(r"(?<![\w-])" + re.escape(word) + r"(?![\w])", text)
        assert not found, f"{name} speaks of {word}: ...{text[found.start() - 60:found.end() + 20]!r}"
    for words in WINDOWS_OWN:
        assert any(w in text for w in words.split("|")), f"{name} does not say {words}"
    for number, line in enumerate(lines, 1):
        assert not line.endswith(("\u2010", "\u00ad")), f"{name}:{number}: a word broken: {line!r}"
        if not chinese:
            continue
        for own in calculator_texts:
            line = line.replace(own, "TEXT")
        bare = line.strip()
        if not bare:
            continue
        assert bare[0] not in CLOSING, f"{name}:{number}: begins with {bare[0]}: {line!r}"
        assert bare[-1] not in OPENING, f"{name}:{number}: ends with {bare[-1]}: {line!r}"
        stray = re.search(f"[{OPENING}{CLOSING}] | [{OPENING}{CLOSING}]", bare)
        assert not stray, f"{name}:{number}: a blank beside a mark: {line!r}"


def calculator_texts(binary):
    """The calculator's texts, each line as it writes them off a terminal."""
    lines = "1+2#\n1/0#\n(1#\n1+#\n1+2\n"
    shown = subprocess.run([binary], input=lines.encode(), capture_output=True, check=True,
                           env={"PATH": "/usr/bin:/bin", "LC_ALL": "C.UTF-8"}).stdout.decode()
    return sorted({line.strip() for line in shown.split("\n") if line.strip()}, key=len,
                  reverse=True)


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
    own = calculator_texts(binary)
    for name in ("orvane-manual.txt", "orvane-manual.zh_CN.txt"):
        with open(os.path.join(docs, name), "rb") as manual:
            check_manual(name, manual.read().decode("utf-8"), own, "zh_CN" in name)
    print(f"Windows text checks passed ({len(options)} options named, both manuals read)")


main()
