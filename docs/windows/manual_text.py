#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Renders a manual page as the Windows packages' plain-text manual: laid out
by groff for Windows (its register W set) in 78 columns, with no word broken
by a hyphen and no bold, underline or colour; headed by the title the page
names in its "windows-title:" comment in place of groff's running head and
foot; written in UTF-8 with a byte-order mark and CR LF, as Notepad reads it.

    manual_text.py GROFF PAGE OUT.txt
"""
import re
import subprocess
import sys


def title_of(page_text):
    found = re.search(r'^\.\\" windows-title: (.+)$', page_text, re.MULTILINE)
    if not found:
        sys.exit(f"{sys.argv[2]}: no windows-title comment")
    return found.group(1).strip()


def main():
    groff, page, out = sys.argv[1:4]
    with open(page, encoding="utf-8") as f:
        title = title_of(f.read())
    text = subprocess.run([groff, "-K", "utf8", "-Tutf8", "-man", "-rW1", "-rHY=0", "-rLL=78n",
                           "-P-cbou", page], check=True, capture_output=True).stdout.decode("utf-8")
    lines = text.rstrip("\n").split("\n")
    # The first and the last line are groff's head and foot, ORVANE(1) at each side.
    body = "\n".join(lines[1:-1]).strip("\n")
    with open(out, "w", encoding="utf-8-sig", newline="\r\n") as f:
        f.write(f"{title}\n\n{body}\n")


if __name__ == "__main__":
    main()
