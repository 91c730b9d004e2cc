#!/usr/bin/env python3
"""The test complaint server on loopback: the complaint form's stand-in (components/QuerelDLL)
sends each complaint to it as one GBK line ending in a newline,

    COMPLAINT <user id>\t<account>\t<kind id>,<server id>,<table>,<chair>\t<topic>\t<location>\t<text>

with no tab or line break inside a field, and gets "OK <number>" back (numbers from 1 on) or
"ERR" for a line of any other form. The server is the service's side: it checks the record before
it takes it (a user id of digits only, six fields, the position of four numbers, a topic).

    complaint_server.py [--host 127.0.0.1] [--answer endless|trickle|TEXT]

--answer makes it a misbehaving service. "endless" and "trickle" take each complaint and answer with
a line that never ends: "endless" sends "OK " and digits as fast as the connection takes them,
"trickle" one digit every 100 ms; either until the client closes. Any other TEXT answers every
complaint line, taken or not, with TEXT and a newline (counted and printed as taken when it is
valid).

Prints "PORT <port>" once it listens, then "COMPLAINT <number> <the line's fields after the
keyword>" for each complaint taken; serves until its standard input closes."""

import argparse
import socketserver
import sys
import threading
import time

LOCK = threading.Lock()
COUNT = [0]
ANSWER = [None]  # what every complaint is answered with, when set


def say(data):
    sys.stdout.buffer.write(data + b"\n")
    sys.stdout.flush()


def valid(fields):
    if len(fields) != 6 or not fields[0].isdigit() or not fields[3]:
        return False
    position = fields[2].split(b",")
    return len(position) == 4 and all(p.isdigit() for p in position)


class Client(socketserver.StreamRequestHandler):
    def handle(self):
        try:
            for raw in self.rfile:
                line = raw.rstrip(b"\r\n")
                keyword, _, rest = line.partition(b" ")
                fields = rest.split(b"\t")
                if keyword != b"COMPLAINT" or not valid(fields):
                    self.wfile.write(ANSWER[0] + b"\n" if ANSWER[0] is not None else b"ERR\n")
                    continue
                with LOCK:
                    COUNT[0] += 1
                    number = COUNT[0]
                say(b"COMPLAINT %d %s" % (number, rest))
                if self.server.answer in ("endless", "trickle"):
                    self.answer_without_end()
                    return
                self.wfile.write(ANSWER[0] + b"\n" if ANSWER[0] is not None else b"OK %d\n" % number)
                self.wfile.flush()
        except (ConnectionError, OSError):
            pass

    def answer_without_end(self):
        self.wfile.write(b"OK ")
        self.wfile.flush()
        while True:
            if self.server.answer == "endless":
                self.wfile.write(b"7" * 4096)
            else:
                self.wfile.write(b"7")
                time.sleep(0.1)
            self.wfile.flush()


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True
    answer = None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--answer")
    options = parser.parse_args()
    if options.answer not in (None, "endless", "trickle"):
        ANSWER[0] = options.answer.encode("gbk")
    if not options.host.startswith("127."):
        parser.error("--host must be a loopback address: a test server serves this machine alone")
    with Server((options.host, 0), Client) as server:
        server.answer = options.answer
        threading.Thread(target=server.serve_forever, daemon=True).start()
        say(b"PORT %d" % server.server_address[1])
        sys.stdin.read()
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
