#!/usr/bin/env python3
"""The web pages of the lobby's web log-ons and registration, on loopback, for tests and the demo.

    page_server.py [--reg-key KEY] [--reg-account NAME] [--reg-password WORD] [--open-code CODE]
                   [--delay MS] [--until-eof]

A page goes on to its return after --delay milliseconds (300; longer to look at the pages).
Prints "PORT <port>" first, then one line "GET <path>" for each request (before its answer). Pages:

    /mobile/logon?p=PARAM   the mobile log-on page; its script goes on to /mobile/done?MobileBack=1
    /portal/logon           the portal's page; it goes on to /portal/done?QuispBack=1
    /open/N                 open platform N's page; it goes on to /open/back?yixlogincode=CODE-N
    /frame/logon            a portal page whose frames reach its return first (one navigates itself
                            there, one is redirected there by the server); then the page goes itself
    /frame/self?to=ADDRESS  a frame that navigates itself to ADDRESS
    /frame/moved?to=ADDRESS a frame the server redirects (302) to ADDRESS
    /reg?p=PARAM            the registration page: PARAM deciphered under the key gives the lobby's
                            number; the page goes on to /reg/done?loginPara=VALUE with the account,
                            password and that number enciphered the same way. It answers GetSize.
    /reg/stale?p=PARAM      the same, but with another number (a return of an earlier page)
    /reg/close?p=PARAM      a registration page the player leaves: its script closes the window
    /reg/framed?p=PARAM     the registration page in the shape of /frame/logon: its frames reach the
                            return first, then the page itself
    /SmsSystem/smsGetPieceSmsBySmsID2.aspx?shortMessageID=N   one SMS of the SMS pages
    /done..., /open/back... a blank page (the lobby cancels these navigations)
    /CorvaneRes/...         the log-on window's banner pictures and its [AdLogon] page (demo_banners.py)
    the demo's own pages (demo_pages.py: the home page "/" and "/CorvaneJump/Corvaneopen/", the
    control bar's and the rooms' pages, the mission and exit pages, the web menu's pages)

The registration key defaults to the lobby's default; Triple-DES (ECB, zero padding) and Base64 as the
lobby uses them. Only 127.0.0.1 is listened on.
"""

import argparse
import base64
import html
import http.server
import os
import sys
import threading
import urllib.parse

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import demo_banners  # noqa: E402
import demo_pages  # noqa: E402

ARGS = None


def triple_des(key, data, encrypt):
    cipher = Cipher(algorithms.TripleDES(key.encode('ascii')), modes.ECB())
    worker = cipher.encryptor() if encrypt else cipher.decryptor()
    return worker.update(data) + worker.finalize()


def zero_padded(data):
    return data + b'\0' * (8 - len(data) % 8)


def page(body, script=''):
    return ('<html><head><meta charset="utf-8"><title>page</title><script>%s</script></head>'
            '<body>%s</body></html>' % (script, body)).encode('utf-8')


def going_to(address, body):
    return page(body, 'window.onload = function () { setTimeout(function () { location.href = %r; }, %d); };'
                % (address, ARGS.delay))


def framed(address):
    """A page whose two frames reach `address` before the page itself goes there: each frame's load
    is counted, and the third (the self-navigating frame's second page) starts the page's own."""
    quoted = urllib.parse.quote(address, safe='')
    script = ('var loads = 0;'
              'function Loaded() { if (++loads == 3) { setTimeout(function () { location.href = %r; }, %d); } }'
              % (address, ARGS.delay))
    return page('<iframe src="/frame/self?to=%s" onload="Loaded()"></iframe>'
                '<iframe src="/frame/moved?to=%s" onload="Loaded()"></iframe>' % (quoted, quoted), script)


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, content, status=200, kind='text/html; charset=utf-8'):
        self.send_response(status)
        self.send_header('Content-Type', kind)
        self.send_header('Content-Length', str(len(content)))
        self.end_headers()
        self.wfile.write(content)

    def registration(self, parameter, stale, in_frames=False):
        try:
            number = triple_des(ARGS.reg_key, base64.b64decode(parameter), False)[:8].decode('ascii')
        except Exception:  # a parameter the page cannot read: no return
            return self.answer(page('bad parameter'), 400)
        if stale:
            number = '%08d' % ((int(number) + 1) % 100000000)
        plain = ('%s||$$||%s||$$||%s' % (ARGS.reg_account, ARGS.reg_password, number)).encode('gbk')
        value = base64.b64encode(triple_des(ARGS.reg_key, zero_padded(plain), True)).decode('ascii')
        if in_frames:
            return self.answer(framed('/reg/done?loginPara=' + value))
        script = ('function GetSize(width) { return 520 * 1000 + 380; }'
                  'window.onload = function () { setTimeout(function () {'
                  ' location.href = "/reg/done?loginPara=" + %r; }, %d); };' % (value, ARGS.delay + 300))
        self.answer(page('<h3>注册</h3><p>号码 %s</p>' % html.escape(number), script))

    def do_GET(self):
        print('GET %s' % self.path, flush=True)
        url = urllib.parse.urlsplit(self.path)
        query = url.query
        parameter = query[2:] if query.startswith('p=') else ''
        demo = demo_pages.render(url.path)
        banner = demo_banners.render(url.path)
        if demo is not None:
            self.answer(demo)
        elif banner is not None:
            self.answer(banner[1], kind=banner[0])
        elif url.path == '/mobile/logon':
            self.answer(going_to('/mobile/done?MobileBack=1', '<h3>手机登录</h3><p>%s</p>' % html.escape(parameter)))
        elif url.path == '/portal/logon':
            self.answer(going_to('/portal/done?QuispBack=1', '<h3>QUISP 登录</h3>'))
        elif url.path.startswith('/open/') and url.path[6:].isdigit():
            n = url.path[6:]
            self.answer(going_to('/open/back?yixlogincode=%s-%s' % (ARGS.open_code, n), '<h3>开放平台 %s</h3>' % n))
        elif url.path == '/frame/logon':
            self.answer(framed('/portal/done?QuispBack=1'))
        elif url.path == '/frame/self':
            self.answer(going_to(urllib.parse.parse_qs(query).get('to', ['/'])[0], 'frame'))
        elif url.path == '/frame/moved':
            self.send_response(302)
            self.send_header('Location', urllib.parse.parse_qs(query).get('to', ['/'])[0])
            self.send_header('Content-Length', '0')
            self.end_headers()
        elif url.path == '/SmsSystem/smsGetPieceSmsBySmsID2.aspx':
            number = urllib.parse.parse_qs(query).get('shortMessageID', ['?'])[0]
            self.answer(page('<h3>手机短信 %s</h3><p>今晚八点老地方见</p>' % html.escape(number)))
        elif url.path == '/reg/close':
            self.answer(page('<h3>注册</h3><p>已取消</p>',
                             'window.onload = function () { setTimeout(function () { window.close(); }, %d); };'
                             % ARGS.delay))
        elif url.path in ('/reg', '/reg/stale', '/reg/framed'):
            self.registration(parameter, url.path == '/reg/stale', url.path == '/reg/framed')
        else:
            self.answer(page('done'))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument('--reg-key', default='Q7ZP2MR9XN4TLC6VDH3JFB8G')
    parser.add_argument('--reg-account', default='alice')
    parser.add_argument('--reg-password', default='secret')
    parser.add_argument('--open-code', default='OPENCODE')
    parser.add_argument('--delay', type=int, default=300)
    parser.add_argument('--until-eof', action='store_true', help='end when standard input closes (the demo)')
    ARGS = parser.parse_args()
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    print('PORT %d' % server.server_address[1], flush=True)
    if ARGS.until_eof:
        def watch():
            sys.stdin.read()
            server.shutdown()
        threading.Thread(target=watch, daemon=True).start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())
