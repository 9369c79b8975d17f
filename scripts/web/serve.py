#!/usr/bin/env python3
"""Serves the web build as a static host would: right types, gzip when the
browser takes it, revalidation by date. Local only.

    serve.py SITE_DIR [--port N]      (port 0: any free one)

Prints the address once it listens."""
import argparse
import email.utils
import gzip
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".html": "text/html; charset=utf-8",
         ".png": "image/png", ".json": "application/json"}
COMPRESSED = {}  # (path, mtime) -> gzip bytes


def compressed(path, mtime, body):
    key = (path, mtime)
    if key not in COMPRESSED:
        COMPRESSED[key] = gzip.compress(body, 6)
    return COMPRESSED[key]


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.translate_path(self.path.split("?", 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return
        stat = os.stat(path)
        modified = email.utils.formatdate(stat.st_mtime, usegmt=True)
        since = self.headers.get("If-Modified-Since")
        if since == modified:
            self.send_response(304)
            self.end_headers()
            return
        with open(path, "rb") as f:
            body = f.read()
        gz = "gzip" in self.headers.get("Accept-Encoding", "")
        if gz:
            body = compressed(path, stat.st_mtime, body)
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", modified)
        self.send_header("Cache-Control", "no-cache")
        if gz:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    handler = lambda *a, **k: Handler(*a, directory=args.site, **k)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except OSError as e:
        sys.exit(f"cannot listen on 127.0.0.1:{args.port}: {e.strerror} (try --port N)")
    # Compressed before the first visitor comes, as a static host keeps its
    # files: the first download does not wait for it.
    for name in os.listdir(args.site):
        path = os.path.join(args.site, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                compressed(path, os.stat(path).st_mtime, f.read())
    print(f"Breachline: http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
