#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the page from web/ and the WebAssembly build:

    assemble.py SOURCE_DIR WASM_BUILD_DIR VERSION FOLDER SINGLE_FILE

FOLDER gets index.html, orvane.css, page.js, orvane.js and orvane.wasm;
SINGLE_FILE is one HTML file with all of them inside, which opens from
file://. Each page's content security policy lets in its own scripts and
styles alone, and WebAssembly. The scripts are let in by their hashes in both (the folder's carry
them as their integrity too); the folder's style and wasm by its origin,
the one file's style by its hash.
"""
import base64
import hashlib
import os
import shutil
import sys


def sha256(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def policy(scripts, styles, connect):
    return "; ".join([
        "default-src 'none'",
        f"script-src {scripts} 'wasm-unsafe-eval'",
        f"style-src {styles}",
        f"connect-src {connect}",
        "img-src 'self' data:",
        "base-uri 'none'",
        "form-action 'none'",
    ])


def main():
    source, build, version, folder, single = sys.argv[1:6]
    read = lambda name, where=source: open(os.path.join(where, name), encoding="utf-8").read()
    page = read("index.html").replace("@VERSION@", version)
    os.makedirs(folder, exist_ok=True)
    for name in ("orvane.css", "page.js"):
        shutil.copy(os.path.join(source, name), folder)
    for name in ("orvane.js", "orvane.wasm"):
        shutil.copy(os.path.join(build, name), folder)
    engine_file, script_file = read("orvane.js", build), read("page.js")
    folder_page = page.replace('<script src="orvane.js">',
                               f'<script src="orvane.js" integrity={sha256(engine_file)}>')
    folder_page = folder_page.replace('<script src="page.js">',
                                      f'<script src="page.js" integrity={sha256(script_file)}>')
    scripts = f"{sha256(engine_file)} {sha256(script_file)}"
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as out:
        out.write(folder_page.replace("@CSP@", policy(scripts, "'self'", "'self'")))

    # The one file: the style and the scripts inside, each let in by its hash.
    css, engine, script = read("orvane.css"), read("orvane-single.js", build), read("page.js")
    for text in (css, engine, script):
        assert "</script" not in text and "</style" not in text
    inline = page.replace('<link rel="stylesheet" href="orvane.css">', f"<style>{css}</style>")
    inline = inline.replace('<script src="orvane.js"></script>', f"<script>{engine}</script>")
    inline = inline.replace('<script src="page.js"></script>', f"<script>{script}</script>")
    # The engine reads its own wasm from the data: address it carries.
    inline = inline.replace("@CSP@", policy(f"{sha256(engine)} {sha256(script)}", sha256(css),
                                            "data:"))
    os.makedirs(os.path.dirname(single), exist_ok=True)
    with open(single, "w", encoding="utf-8") as out:
        out.write(inline)


main()
