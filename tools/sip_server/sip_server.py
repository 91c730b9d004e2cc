#!/usr/bin/env python3
"""The test SIP proxy: registrar and call router for the voice agent (components/Sipvox) on
loopback, speaking the agent's SIP-like signalling line over TCP.

    sip_server.py [--host 127.0.0.1] [--port 0] [--log FILE|-] [--phone-answer-ms 300]

Prints "listening PORT" when it listens. Messages are a start line, "Name: value" headers and an
empty line (CR LF each), no body:
  REGISTER acct / From          -> 401 with Nonce; again with Response = md5(acct:nonce:password)
                                   -> 200 or 403 (CSeq: REGISTER). The passwords are those of
                                   tools/pylib/voip_accounts.py.
  INVITE target / From          -> to a registered target: INVITE with From = caller, 180 to the
                                   caller; to a number of digits nobody has registered: the phone
                                   gateway rings (180) and answers (200) after a while; else 404.
  ANSWER caller / From          -> 200 (CSeq: INVITE) to the caller, 200 (CSeq: ANSWER) back.
  BYE other / From              -> BYE to the other side of the call.
  UNREGISTER acct               -> the account is gone.
The log says "register ACCT ok|refused", "invite A B", "answer B A", "bye A B", "phone A NUMBER",
"gone ACCT"; never a password or a digest. No audio flows: it routes signalling only."""

import argparse
import hashlib
import os
import secrets
import socket
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pylib'))
import voip_accounts  # noqa: E402


def format_message(start, headers):
    return (start + '\r\n' + ''.join('%s: %s\r\n' % kv for kv in headers.items()) + '\r\n').encode()


def parse_message(text):
    lines = text.split('\r\n')
    parts = lines[0].split(' ', 2)
    headers = {}
    for line in lines[1:]:
        if ':' in line:
            name, value = line.split(':', 1)
            headers[name.strip()] = value.strip()
    return parts, headers


class Proxy:
    def __init__(self, log, phone_answer_ms):
        self.lock = threading.Lock()
        self.agents = {}   # account -> Agent
        self.calls = {}    # account -> the other side's account (both ways)
        self.log_file = log
        self.phone_answer_ms = phone_answer_ms

    def log(self, line):
        if self.log_file:
            with self.lock:
                self.log_file.write(line + '\n')
                self.log_file.flush()


class Agent(threading.Thread):
    def __init__(self, proxy, sock):
        super().__init__(daemon=True)
        self.proxy, self.sock = proxy, sock
        self.account = None
        self.nonce = None
        self.send_lock = threading.Lock()

    def send(self, start, **headers):
        try:
            with self.send_lock:
                self.sock.sendall(format_message(start, headers))
        except OSError:
            pass

    def run(self):
        buffer = b''
        try:
            while True:
                data = self.sock.recv(4096)
                if not data:
                    break
                buffer += data
                while b'\r\n\r\n' in buffer:
                    head, buffer = buffer.split(b'\r\n\r\n', 1)
                    self.handle(*parse_message(head.decode('utf-8', 'replace')))
                if len(buffer) > 4096:
                    break
        except OSError:
            pass
        finally:
            self.gone()
            self.sock.close()

    def handle(self, parts, headers):
        if len(parts) < 2:
            return
        method, target = parts[0], parts[1]
        sender = headers.get('From', '')
        if method == 'REGISTER':
            self.register(target, headers)
        elif self.account is None or sender != self.account:
            return  # nothing but a log-on before the log-on, and nobody speaks for another
        elif method == 'INVITE':
            self.invite(target)
        elif method == 'ANSWER':
            self.answer(target)
        elif method == 'BYE':
            self.bye()
        elif method == 'UNREGISTER':
            self.gone()

    def register(self, account, headers):
        if 'Response' not in headers or self.nonce is None:
            self.nonce = secrets.token_hex(8)
            self.send('SIP/2.0 401 Unauthorized', CSeq='REGISTER', Nonce=self.nonce)
            return
        expected = hashlib.md5(('%s:%s:%s' % (account, self.nonce, voip_accounts.password(account))).encode())
        self.nonce = None
        if not secrets.compare_digest(expected.hexdigest(), headers['Response']):
            self.proxy.log('register %s refused' % account)
            self.send('SIP/2.0 403 Forbidden', CSeq='REGISTER')
            return
        with self.proxy.lock:
            self.proxy.agents[account] = self
        self.account = account
        self.proxy.log('register %s ok' % account)
        self.send('SIP/2.0 200 OK', CSeq='REGISTER')

    def invite(self, target):
        with self.proxy.lock:
            callee = self.proxy.agents.get(target)
            busy = self.account in self.proxy.calls or target in self.proxy.calls
            if callee is not None and not busy and callee is not self:
                self.proxy.calls[self.account] = target
                self.proxy.calls[target] = self.account
        if busy:
            self.send('SIP/2.0 486 Busy Here', CSeq='INVITE')
        elif callee is not None and callee is not self:
            self.proxy.log('invite %s %s' % (self.account, target))
            callee.send('INVITE %s SIP/2.0' % target, From=self.account)
            self.send('SIP/2.0 180 Ringing', CSeq='INVITE')
        elif target.isdigit() and len(target) <= 15:
            self.proxy.log('phone %s %s' % (self.account, target))
            with self.proxy.lock:
                self.proxy.calls[self.account] = 'phone:' + target
            self.send('SIP/2.0 180 Ringing', CSeq='INVITE')
            threading.Timer(self.proxy.phone_answer_ms / 1000.0, self.phone_answers, (target,)).start()
        else:
            self.send('SIP/2.0 404 Not Found', CSeq='INVITE')

    def phone_answers(self, number):
        with self.proxy.lock:
            still = self.proxy.calls.get(self.account) == 'phone:' + number
        if still:
            self.send('SIP/2.0 200 OK', CSeq='INVITE')

    def answer(self, caller):
        with self.proxy.lock:
            ours = self.proxy.calls.get(self.account) == caller
            agent = self.proxy.agents.get(caller)
        if not ours or agent is None:
            self.send('SIP/2.0 481 Call Does Not Exist', CSeq='ANSWER')
            return
        self.proxy.log('answer %s %s' % (self.account, caller))
        agent.send('SIP/2.0 200 OK', CSeq='INVITE')
        self.send('SIP/2.0 200 OK', CSeq='ANSWER')

    def bye(self):
        with self.proxy.lock:
            other = self.proxy.calls.pop(self.account, None)
            if other is not None:
                self.proxy.calls.pop(other, None)
            agent = self.proxy.agents.get(other) if other is not None else None
        if other is not None:
            self.proxy.log('bye %s %s' % (self.account, other))
        if agent is not None:
            agent.send('BYE %s SIP/2.0' % other, From=self.account)

    def gone(self):
        if self.account is None:
            return
        self.bye()
        with self.proxy.lock:
            if self.proxy.agents.get(self.account) is self:
                del self.proxy.agents[self.account]
        self.proxy.log('gone %s' % self.account)
        self.account = None


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--log')
    parser.add_argument('--phone-answer-ms', type=int, default=300)
    options = parser.parse_args()
    log = sys.stdout if options.log == '-' else open(options.log, 'a', encoding='utf-8') if options.log else None
    proxy = Proxy(log, options.phone_answer_ms)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((options.host, options.port))
    listener.listen(16)
    print('listening %d' % listener.getsockname()[1], flush=True)
    while True:
        sock, _ = listener.accept()
        Agent(proxy, sock).start()


if __name__ == '__main__':
    try:
        main()
    except KeyboardInterrupt:
        time.sleep(0)
