#!/usr/bin/env python3
"""Serves a folder of the web build: python3 web/serve.py DIR [--host ADDR] [--port N]

A file with a precompressed copy beside it (index.wasm.br, index.wasm.gz) is sent as that copy
with its Content-Encoding when the browser accepts it, brotli before gzip; otherwise as it is.
Every answer is revalidated (Cache-Control: no-cache), so a new build is seen at the next load;
the page's service worker keeps the offline copy. No path leaves the folder.
"""
import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
    ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
    ".webmanifest": "application/manifest+json", ".png": "image/png", ".txt": "text/plain",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        if params.strip().replace(" ", "") in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
            continue
        codings.add(name.strip().lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)  # within the folder, as the base class keeps it
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return None
        encoding, sent = None, path
        codings = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in codings and os.path.isfile(path + suffix):
                encoding, sent = name, path + suffix
                break
        f = open(sent, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if os.environ.get("SR_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description="Serves a folder of the web build.")
    parser.add_argument("dir")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    a = parser.parse_args()
    if not os.path.isfile(os.path.join(a.dir, "index.html")):
        print(f"serve: {a.dir} has no index.html", file=sys.stderr)
        return 2
    handler = lambda *args, **kw: Handler(*args, directory=os.path.abspath(a.dir), **kw)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    # The port actually bound, for a caller that asked for any (--port 0).
    print(f"serve: http://{a.host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
