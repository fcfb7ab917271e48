#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Renders a manual page as the Windows packages' plain-text manual: laid out
by groff for 78 columns without bold, underline or colour, written in UTF-8
with a byte-order mark and CR LF, as Notepad reads it.

    manual_text.py GROFF PAGE OUT.txt
"""
import subprocess
import sys


def main():
    groff, page, out = sys.argv[1:4]
    text = subprocess.run([groff, "-K", "utf8", "-Tutf8", "-man", "-rLL=78n", "-P-cbou", page],
                          check=True, capture_output=True).stdout.decode("utf-8")
    with open(out, "w", encoding="utf-8-sig", newline="\r\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
