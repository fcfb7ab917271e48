#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the translations of a gettext catalogue as C++ initialisers,
{"English", "Chinese"}, a line each, for the page's messages:

    po_table.py CATALOGUE.po OUTPUT.inc
"""
import sys


def unquote(text):
    """The C string a .po line quotes, escapes kept for the C++ literal."""
    return text.strip()[1:-1]


def entries(lines):
    """Yields (msgid, msgstr, fuzzy) of each entry, their strings joined."""
    msgid, msgstr, fuzzy, field = None, None, False, None
    for line in lines + [""]:
        if not line.strip():
            if msgid is not None:
                yield msgid, msgstr or "", fuzzy
            msgid, msgstr, fuzzy, field = None, None, False, None
        elif line.startswith("#,"):
            fuzzy = "fuzzy" in line
        elif line.startswith("#"):
            continue
        elif line.startswith("msgid "):
            msgid, field = unquote(line[6:]), "id"
        elif line.startswith("msgstr "):
            msgstr, field = unquote(line[7:]), "str"
        elif line.startswith('"'):
            if field == "id":
                msgid += unquote(line)
            elif field == "str":
                msgstr += unquote(line)


def main():
    source, output = sys.argv[1:3]
    with open(source, encoding="utf-8") as catalogue:
        lines = catalogue.read().splitlines()
    rows = [f'{{"{english}", "{chinese}"}},'
            for english, chinese, fuzzy in entries(lines)
            if english and chinese and not fuzzy]
    with open(output, "w", encoding="utf-8") as table:
        table.write("// Made from the catalogue by po_table.py; not edited by hand.\n")
        table.write("\n".join(rows) + "\n")


main()
