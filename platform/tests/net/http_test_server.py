#!/usr/bin/env python3
"""An HTTP server on a free loopback port for the download tests and benchmarks.

Prints the port on its first line, then serves until it is stopped:
  /bytes/N     N bytes of a known pattern with their Content-Length
  /nolength/N  N bytes without a Content-Length (the connection's end marks the end)
  /short/N     a Content-Length of N, half of the bytes, then a dropped connection
  /status/C    status C with a short body
  /agent       the request's User-Agent as the body
  /redirect/N  a redirection to /bytes/N
  /files/NAME  the file NAME of the folder given as the first argument
  /ppc/update/NAME  the same, where the update server keeps its lists
"""

import os
import shutil
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

BLOCK = bytes(i % 251 for i in range(1 << 20))


def pattern(size):
    """The known pattern, block by block."""
    while size > 0:
        piece = min(size, len(BLOCK))
        yield BLOCK[:piece]
        size -= piece


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def body(self, status, data, length=True):
        self.send_response(status)
        if length:
            self.send_header("Content-Length", str(len(data)))
        else:
            self.close_connection = True
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        path = self.path
        if path.startswith("/ppc/update/"):
            path = "/files/" + path[len("/ppc/update/"):]
        parts = path.split("/", 2)
        route = parts[1] if len(parts) > 1 else ""
        arg = parts[2] if len(parts) > 2 else ""
        if route == "bytes":
            size = int(arg)
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            for piece in pattern(size):
                self.wfile.write(piece)
        elif route == "nolength":
            self.body(200, b"".join(pattern(int(arg))), length=False)
        elif route == "short":
            size = int(arg)
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.wfile.write(b"".join(pattern(size // 2)))
            self.wfile.flush()
            self.close_connection = True
        elif route == "status":
            self.body(int(arg), b"error")
        elif route == "agent":
            self.body(200, self.headers.get("User-Agent", "").encode())
        elif route == "redirect":
            self.send_response(302)
            self.send_header("Location", "/bytes/" + arg)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif route == "files" and len(sys.argv) > 1:
            path = os.path.join(sys.argv[1], os.path.basename(arg))
            if not os.path.isfile(path):
                self.body(404, b"missing")
                return
            self.send_response(200)
            self.send_header("Content-Length", str(os.path.getsize(path)))
            self.end_headers()
            with open(path, "rb") as source:
                shutil.copyfileobj(source, self.wfile, 1 << 20)
        else:
            self.body(404, b"missing")


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
