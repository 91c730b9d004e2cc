#!/usr/bin/env python3
"""The web pages of the browser control's tests, served on a free loopback port.

Prints "port N" once it listens, then serves the files of pages/ (a missing one is a 404; ".asp"
pages are HTML). Every request's path, query included, is appended to the log file given as the
one argument, a line each, so a test can tell what the control fetched and what it never asked for;
a request that carried cookies adds the line "COOKIE <path> <its Cookie header>". "/moved?to=PATH"
redirects (302) to PATH.
"""
import http.server
import os
import sys
import urllib.parse

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")


class Handler(http.server.SimpleHTTPRequestHandler):
    # The service's pages are server scripts by their names; here they are plain pages.
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".asp": "text/html"})

    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=PAGES, **kwargs)

    def do_GET(self):
        with open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write("GET %s\n" % self.path)
            if self.headers.get("Cookie"):
                log.write("COOKIE %s %s\n" % (self.path, self.headers.get("Cookie")))
        path = self.path.split("?", 1)[0]
        if path == "/moved":
            self.send_response(302)
            self.send_header("Location", urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)["to"][0])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path in ("/submitted", "/return", "/mouse", "/contextmenu"):
            body = b"<html><head><title>Noted</title></head><body>noted</body></html>"
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.log_path = sys.argv[1]
    open(server.log_path, "w").close()
    print("port %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
