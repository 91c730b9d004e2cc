#!/usr/bin/env python3
"""A file server on loopback for the download service's tests.

    download_server.py FOLDER LOGFILE [CERTIFICATE]

With CERTIFICATE (a PEM file holding the certificate and its key) it speaks HTTPS. Prints its port
on the first line of its output, then serves the files of FOLDER:

    /files/NAME         the file, with byte ranges ("Range: bytes=N-" gives 206 and the rest)
    /slow/NAME          the file in 4 KiB pieces 50 ms apart (for cancelling); ranges too
    /norange/NAME       the file whole, every Range header ignored (200)
    /broken/NAME        the file's length announced, half of it sent, then the connection closed
    /status/CODE        an empty answer with that status
    /endless/NAME       zero bytes without a length, until the client closes (at most 1 GiB)
    /announce/SIZE      SIZE announced as the length, then zero bytes until that many or the close
    /redirect/SCHEME    a redirect to SCHEME://127.0.0.1/ (a scheme the client must refuse)

Each request is appended to LOGFILE as one line "PATH RANGE" ("-" without a Range header), written
before the answer. Only 127.0.0.1 is listened on.
"""

import http.server
import os
import re
import ssl
import sys
import threading
import time

FOLDER = ""
LOGFILE = ""
LOG_LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):  # quiet
        pass

    def do_GET(self):
        with LOG_LOCK, open(LOGFILE, "a") as log:
            log.write("%s %s\n" % (self.path, self.headers.get("Range", "-")))
        kind, _, rest = self.path.split("?")[0].lstrip("/").partition("/")
        if kind == "status":
            self.send_body(int(rest), b"")
        elif kind == "redirect":
            self.send_response(302)
            self.send_header("Location", "%s://127.0.0.1/" % rest)
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif kind in ("files", "slow", "norange", "broken"):
            self.send_file(kind, rest)
        elif kind in ("endless", "announce"):
            self.send_flood(int(rest) if kind == "announce" else None)
        else:
            self.send_body(404, b"")

    def send_body(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_flood(self, announced):
        """More than any download may hold: the client must stop it."""
        self.send_response(200)
        if announced is None:
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(announced))
        self.end_headers()
        left = announced if announced is not None else 1 << 30
        piece = b"\0" * 65536
        try:
            while left > 0:
                self.wfile.write(piece[:min(left, len(piece))])
                left -= len(piece)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def send_file(self, kind, name):
        path = os.path.join(FOLDER, os.path.basename(name))
        if not os.path.isfile(path):
            self.send_body(404, b"")
            return
        with open(path, "rb") as f:
            data = f.read()
        start = 0
        match = re.fullmatch(r"bytes=(\d+)-", self.headers.get("Range", ""))
        if match and kind != "norange":
            start = int(match.group(1))
            if start >= len(data):
                self.send_response(416)
                self.send_header("Content-Range", "bytes */%d" % len(data))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            self.send_response(206)
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        else:
            self.send_response(200)
        self.send_header("Content-Length", str(len(data) - start))
        self.end_headers()
        body = data[start:]
        if kind == "broken":
            self.wfile.write(body[:len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        piece = 4096 if kind == "slow" else len(body) or 1
        try:
            for i in range(0, len(body), piece):
                self.wfile.write(body[i:i + piece])
                if kind == "slow":
                    self.wfile.flush()
                    time.sleep(0.05)
        except (BrokenPipeError, ConnectionResetError):
            pass


def main():
    global FOLDER, LOGFILE
    FOLDER, LOGFILE = sys.argv[1], sys.argv[2]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if len(sys.argv) > 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
