#!/usr/bin/env python3
"""A small instant-messaging server on loopback for the tests: the instant-messaging module's
stand-in logs on to it and passes friend requests and chat lines between players.

    im_server.py [--host 127.0.0.1] [--friend ID:ID ...] [--black ID:ID ...] [--name ID=NAME ...]

Prints "PORT <port>" once it listens, then one line "<user id> <line>" for each line a client
sends; serves until its standard input closes. Lines are GBK text ending in a newline:

    LOGON <id>              the client is player <id>; answered "OK", then his lists: one
                            "FRIEND <id> <1 on line, 0 not> <name>" for each friend (--friend
                            <his id>:<friend's id>), one "BLACK <id> <name>" for each player of
                            his black list (--black), and "LISTEND"; each player who has him as
                            a friend and is logged on hears "ONLINE <his id> 1", and "ONLINE
                            <his id> 0" once he is gone. A name is --name's, else the id.
    ADDFRIEND <id> <note>   a friend request, given to <id> as "REQUEST <from> <note>"
    ACCEPT <id>             the yes to <id>'s request: both become friends, the accepting player
                            hears "FRIEND <id> <1 on line, 0 not> <name>" and <id>, when logged
                            on, "FRIEND <his id> 1 <name>"; without such a request "ERR"
    CHAT <id> <text>        a chat line, given to <id> as "CHAT <from> <text>"
    CLUB <text>             a club line, given to every player logged on (the sender too) as
                            "CLUB <from> <text>": all players here are of one club

A request or line for a player who is not logged on is answered "OFFLINE <id>"; anything else,
and anything before LOGON, is answered "ERR".
"""

import argparse
import os
import socketserver
import sys
import threading

CLIENTS = {}
FRIENDS = {}  # id: [friend ids], in the order given
BLACK = {}
NAMES = {}
REQUESTS = set()  # (from, to): friend requests not answered yet
LOCK = threading.Lock()
SEND_LOCK = threading.Lock()  # lines to one client come from several handlers' threads


def name(user):
    return NAMES.get(user, user)


def announce(me, online):
    """Tells the players logged on who have `me` as a friend that he came or went."""
    with LOCK:
        watchers = [client for user, client in CLIENTS.items() if me in FRIENDS.get(user, [])]
    for watcher in watchers:
        try:
            watcher.send(b"ONLINE " + me + (b" 1" if online else b" 0"))
        except (ConnectionError, OSError):
            pass


def say(line):
    sys.stdout.buffer.write(line + b"\n")
    sys.stdout.flush()


class Client(socketserver.StreamRequestHandler):
    def send(self, line):
        with SEND_LOCK:
            self.wfile.write(line + b"\n")
            self.wfile.flush()

    def accept(self, me, requester):
        """`me` says yes to `requester`'s friend request: each lists the other, and both hear it."""
        with LOCK:
            if (requester, me) not in REQUESTS:
                requester = None
            else:
                REQUESTS.discard((requester, me))
                for user, friend in ((me, requester), (requester, me)):
                    if friend not in FRIENDS.setdefault(user, []):
                        FRIENDS[user].append(friend)
                peer = CLIENTS.get(requester)
        if requester is None:
            self.send(b"ERR")
            return
        self.send(b"FRIEND %s %d %s" % (requester, peer is not None, name(requester)))
        if peer is not None:
            try:
                peer.send(b"FRIEND %s 1 %s" % (me, name(me)))
            except (ConnectionError, OSError):
                pass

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
                        online = set(CLIENTS)
                    self.send(b"OK")
                    for friend in FRIENDS.get(me, []):
                        self.send(b"FRIEND %s %d %s" % (friend, friend in online, name(friend)))
                    for blocked in BLACK.get(me, []):
                        self.send(b"BLACK %s %s" % (blocked, name(blocked)))
                    self.send(b"LISTEND")
                    announce(me, True)
                elif me and words[0] == b"CLUB":
                    text = line[len(b"CLUB "):]
                    with LOCK:
                        members = list(CLIENTS.values())
                    for member in members:
                        try:
                            member.send(b"CLUB " + me + b" " + text)
                        except (ConnectionError, OSError):
                            pass
                elif me and words[0] == b"ACCEPT" and len(words) == 2 and words[1].isdigit():
                    self.accept(me, words[1])
                elif me and words[0] in (b"ADDFRIEND", b"CHAT") and len(words) >= 2:
                    kind = b"REQUEST" if words[0] == b"ADDFRIEND" else b"CHAT"
                    text = words[2] if len(words) == 3 else b""
                    with LOCK:
                        peer = CLIENTS.get(words[1])
                        if peer is not None and kind == b"REQUEST":
                            REQUESTS.add((me, words[1]))
                    if peer is None:
                        self.send(b"OFFLINE " + words[1])
                    else:
                        peer.send(kind + b" " + me + b" " + text)
                else:
                    self.send(b"ERR")
        except (ConnectionError, OSError):
            pass
        finally:
            gone = False
            with LOCK:
                if me and CLIENTS.get(me) is self:
                    del CLIENTS[me]
                    gone = True
            if gone:
                announce(me, False)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--friend", action="append", default=[], help="ID:FRIEND_ID")
    parser.add_argument("--black", action="append", default=[], help="ID:BLOCKED_ID")
    parser.add_argument("--name", action="append", default=[], help="ID=NAME")
    options = parser.parse_args()
    for pairs, table in ((options.friend, FRIENDS), (options.black, BLACK)):
        for pair in pairs:
            user, _, other = pair.partition(":")
            if not (user.isdigit() and other.isdigit()):
                parser.error("%r is not ID:ID" % pair)
            table.setdefault(user.encode(), []).append(other.encode())
    for entry in options.name:
        user, _, shown = entry.partition("=")
        if not user.isdigit() or not shown:
            parser.error("%r is not ID=NAME" % entry)
        # A name comes as the caller wrote it: GBK bytes, or text of the locale (UTF-8).
        raw = os.fsencode(shown)
        try:
            NAMES[user.encode()] = raw.decode("utf-8").encode("gbk")
        except (UnicodeDecodeError, UnicodeEncodeError):
            NAMES[user.encode()] = raw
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
