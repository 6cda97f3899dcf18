#!/usr/bin/env python3
"""Development server for the playground.

Serves the built page (build-web/) on 127.0.0.1 with the two headers that make it
cross-origin isolated, which the page needs to run programs:
    Cross-Origin-Opener-Policy: same-origin
    Cross-Origin-Embedder-Policy: require-corp

    python3 web/serve.py [--port 8000] [--dir build-web] [--no-isolation]

--port 0 picks a free port. The first line printed names the address.
--no-isolation leaves the headers out (to see what the page says then).
"""
import argparse
import functools
import http.server
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


class PlaygroundHandler(http.server.SimpleHTTPRequestHandler):
    isolate = True
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".mvl": "text/plain; charset=utf-8",
        ".json": "application/json",
    }

    def end_headers(self):
        if self.isolate:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--dir", default=os.path.join(HERE, "..", "build-web"))
    parser.add_argument("--no-isolation", action="store_true")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()

    directory = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(directory, "index.html")):
        sys.exit(f"{directory} holds no index.html: run `make web` first")
    handler = type("Handler", (PlaygroundHandler,), {"isolate": not args.no_isolation})
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", args.port), functools.partial(handler, directory=directory))
    server.verbose = args.verbose
    host, port = server.server_address[:2]
    print(f"Serving {directory} at http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
