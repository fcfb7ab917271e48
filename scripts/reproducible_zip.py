#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Rewrites a zip so that its bytes depend on its files alone: the entries in
name order, each with the one time given (seconds since 1970, UTC), no extra
field (no access or change times), the same permissions and compression.

    reproducible_zip.py ZIP EPOCH
"""
import sys
import time
import zipfile


def main():
    path, epoch = sys.argv[1], int(sys.argv[2])
    with zipfile.ZipFile(path) as old:
        entries = [(info.filename, info.external_attr, old.read(info)) for info in old.infolist()]
    stamp = time.gmtime(max(epoch, 315532800))[:6]  # a zip's times start in 1980
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as new:
        for name, attributes, data in sorted(entries):
            info = zipfile.ZipInfo(name, stamp)
            info.external_attr = attributes
            info.create_system = 3  # Unix, as before, so the permissions read back
            info.compress_type = zipfile.ZIP_DEFLATED
            new.writestr(info, data)


main()
