#!/usr/bin/env python3
"""Writes a web build folder's list: python3 web/site.py DIR

build.json, the build's version and each file's size (the page's loading bar reads them), and
sw.js, the offline copy of exactly these files (from web/sw.js), in DIR. The version is a hash of
every file the page loads, so any change to any of them is a new build for the browsers that
have the old one. A file is rewritten only when its text changes.
"""
import hashlib
import json
import os
import sys

FILES = ["index.html", "shell.js", "index.js", "index.wasm", "index.data", "manifest.webmanifest",
         "icons/icon-192.png", "icons/icon-512.png"]


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    folder = argv[1]
    digest = hashlib.sha256()
    sizes = {}
    for name in FILES:
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            print(f"site: {path} is missing", file=sys.stderr)
            return 1
        with open(path, "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + data)
        sizes[name] = len(data)
    version = digest.hexdigest()[:16]
    write_if_changed(os.path.join(folder, "build.json"),
                     json.dumps({"version": version, "sizes": sizes}) + "\n")
    template = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sw.js")
    with open(template, encoding="utf-8") as f:
        worker = f.read()
    cached = ", ".join("'" + n + "'" for n in FILES + ["build.json", "./"])
    worker = worker.replace("@SHIELDRUSH_VERSION@", version).replace("'@SHIELDRUSH_FILES@'", cached)
    write_if_changed(os.path.join(folder, "sw.js"), worker)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
