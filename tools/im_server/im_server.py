#!/usr/bin/env python3
"""A small instant-messaging server on loopback for the tests: the instant-messaging module's
stand-in logs on to it and passes friend requests and chat lines between players.

    im_server.py [--host 127.0.0.1]

Prints "PORT <port>" once it listens, then one line "<user id> <line>" for each line a client
sends; serves until its standard input closes. Lines are GBK text ending in a newline:

    LOGON <id>              the client is player <id>; answered "OK"
    ADDFRIEND <id> <note>   a friend request, given to <id> as "REQUEST <from> <note>"
    CHAT <id> <text>        a chat line, given to <id> as "CHAT <from> <text>"
    CLUB <text>             a club line, given to every player logged on (the sender too) as
                            "CLUB <from> <text>": all players here are of one club

A request or line for a player who is not logged on is answered "OFFLINE <id>"; anything else,
and anything before LOGON, is answered "ERR".
"""

import argparse
import socketserver
import sys
import threading

CLIENTS = {}
LOCK = threading.Lock()
SEND_LOCK = threading.Lock()  # lines to one client come from several handlers' threads


def say(line):
    sys.stdout.buffer.write(line + b"\n")
    sys.stdout.flush()


class Client(socketserver.StreamRequestHandler):
    def send(self, line):
        with SEND_LOCK:
            self.wfile.write(line + b"\n")
            self.wfile.flush()

    def handle(self):
        me = None
        try:
            for raw in self.rfile:
                line = raw.rstrip(b"\r\n")
                words = line.split(b" ", 2)
                say((me or b"-") + b" " + line)
                if words[0] == b"LOGON" and len(words) == 2 and words[1].isdigit():
                    me = words[1]
                    with LOCK:
                        CLIENTS[me] = self
                    self.send(b"OK")
                elif me and words[0] == b"CLUB":
                    text = line[len(b"CLUB "):]
                    with LOCK:
                        members = list(CLIENTS.values())
                    for member in members:
                        try:
                            member.send(b"CLUB " + me + b" " + text)
                        except (ConnectionError, OSError):
                            pass
                elif me and words[0] in (b"ADDFRIEND", b"CHAT") and len(words) >= 2:
                    kind = b"REQUEST" if words[0] == b"ADDFRIEND" else b"CHAT"
                    text = words[2] if len(words) == 3 else b""
                    with LOCK:
                        peer = CLIENTS.get(words[1])
                    if peer is None:
                        self.send(b"OFFLINE " + words[1])
                    else:
                        peer.send(kind + b" " + me + b" " + text)
                else:
                    self.send(b"ERR")
        except (ConnectionError, OSError):
            pass
        finally:
            with LOCK:
                if me and CLIENTS.get(me) is self:
                    del CLIENTS[me]


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    options = parser.parse_args()
    if not options.host.startswith("127."):
        parser.error("--host must be a loopback address: a test server serves this machine alone")
    with Server((options.host, 0), Client) as server:
        threading.Thread(target=server.serve_forever, daemon=True).start()
        say(b"PORT %d" % server.server_address[1])
        sys.stdin.read()
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
