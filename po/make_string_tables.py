#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns a gettext catalogue into the Windows build's messages: an RC file of
two string tables, English (the msgids) and the catalogue's language (its
msgstrs), under the same numbers, and a C++ table from each English text to
its number, sorted for a binary search.

    make_string_tables.py CATALOGUE.po LANGUAGE SUBLANGUAGE OUT.rc OUT.cpp

LANGUAGE and SUBLANGUAGE are the winnt.h names of the catalogue's language
(LANG_CHINESE SUBLANG_CHINESE_SIMPLIFIED). The RC file is UTF-8: compile it
with windres -c 65001. Only the standard library is used, so the generator
runs on any build host.
"""
import sys


def unquote(text):
    """Returns the value of one C string literal of a catalogue, quotes off."""
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            i += 1
            out.append({"n": "\n", "t": "\t", '"': '"', "\\": "\\"}.get(text[i], text[i]))
        else:
            out.append(c)
        i += 1
    return "".join(out)


def entries(path):
    """Yields (msgid, msgstr) for every translated, non-obsolete entry."""
    msgid = msgstr = None
    field = None
    fuzzy = False

    def done():
        if msgid and msgstr and not fuzzy:
            yield msgid, msgstr

    with open(path, encoding="utf-8") as catalogue:
        for line in catalogue:
            line = line.rstrip("\n")
            if line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
            elif line.startswith("msgid "):
                yield from done()
                msgid, msgstr, field, fuzzy = unquote(line[7:-1]), None, "msgid", fuzzy
            elif line.startswith("msgstr "):
                msgstr, field = unquote(line[8:-1]), "msgstr"
            elif line.startswith('"') and field:
                if field == "msgid":
                    msgid += unquote(line[1:-1])
                else:
                    msgstr += unquote(line[1:-1])
            elif not line.strip():
                yield from done()
                msgid = msgstr = field = None
                fuzzy = False
    yield from done()


def rc_string(text):
    """Returns `text` as an RC string literal: a quote doubled, escapes for
    the backslash and the line feed."""
    return '"' + text.replace("\\", "\\\\").replace('"', '""').replace("\n", "\\n") + '"'


def cpp_string(text):
    """Returns `text` as a C++ string literal."""
    out = []
    for c in text:
        if c in '"\\':
            out.append("\\" + c)
        elif c == "\n":
            out.append("\\n")
        elif " " <= c <= "~":
            out.append(c)
        else:
            out.extend("\\x%02x" % b for b in c.encode("utf-8"))
    return '"' + "".join(out) + '"'


def main(po, language, sublanguage, rc_path, cpp_path):
    pairs = list(entries(po))
    numbered = [(number, english, translated) for number, (english, translated)
                in enumerate(pairs, start=1)]
    with open(rc_path, "w", encoding="utf-8", newline="\n") as rc:
        rc.write("// Generated from %s by make_string_tables.py: do not edit.\n" % po)
        rc.write("#include <winresrc.h>\n\n")
        for lang, sub, column in (("LANG_ENGLISH", "SUBLANG_ENGLISH_US", 1),
                                  (language, sublanguage, 2)):
            rc.write("LANGUAGE %s, %s\nSTRINGTABLE\nBEGIN\n" % (lang, sub))
            for row in numbered:
                rc.write("  %d, %s\n" % (row[0], rc_string(row[column])))
            rc.write("END\n\n")
    with open(cpp_path, "w", encoding="utf-8", newline="\n") as cpp:
        cpp.write("// Generated from %s by make_string_tables.py: do not edit.\n" % po)
        cpp.write('#include "text/message_numbers.h"\n\nnamespace orvane {\n\n')
        cpp.write("const MessageNumber message_numbers[] = {\n")
        for number, english, _ in sorted(numbered, key=lambda row: row[1].encode("utf-8")):
            cpp.write("    {%s, %d},\n" % (cpp_string(english), number))
        cpp.write("};\nconst std::size_t message_number_count = %d;\n\n}  // namespace orvane\n"
                  % len(numbered))


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
