"""The voice calls' SIP registrar and proxy on loopback: kamailio with the project's own
configuration (kamailio.cfg beside this file), for the tests and the demo. Picks free loopback
ports unless told, starts kamailio in the foreground with a runtime folder of its own, waits until
it answers an OPTIONS, then prints "listening PORT" and "gateway PORT" (where the telephone gateway
is to listen) and passes on kamailio's script log lines ("register A ok", "call A B",
"dialog end A B", ...). Ends kamailio when it ends (also on SIGTERM, and with --until-eof when its
standard input closes), and kamailio ends with it. A port given that something already holds is
refused (exit 3, nothing printed on stdout) once it has stayed held for PORT_WAIT seconds: a proxy
that is ending (its workers still closing their sockets) lets go of it within that time. This one
ends only after kamailio's last process has let go of its port, so the next one can take it at once.

    sip_proxy.py [--port N] [--gateway-port N] [--log FILE|-] [--until-eof]
"""

import argparse
import ctypes
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'pylib'))
import voip_accounts  # noqa: E402
from sipp_peer import bound  # noqa: E402

KAMAILIO = shutil.which('kamailio') or '/usr/sbin/kamailio'
SCRIPT_LINE = re.compile(r'<script>: (.*)$')
PORT_WAIT = 15.0


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


def answers_options(port, limit=10.0):
    """True once the proxy answers an OPTIONS on its port."""
    deadline = time.monotonic() + limit
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(('127.0.0.1', 0))
        own = s.getsockname()[1]
        s.settimeout(0.2)
        n = 0
        while time.monotonic() < deadline:
            n += 1
            request = ('OPTIONS sip:127.0.0.1:%d SIP/2.0\r\n'
                       'Via: SIP/2.0/UDP 127.0.0.1:%d;branch=z9hG4bK-ready-%d\r\n'
                       'Max-Forwards: 5\r\nFrom: <sip:ready@127.0.0.1>;tag=r%d\r\n'
                       'To: <sip:127.0.0.1:%d>\r\nCall-ID: ready-%d@127.0.0.1\r\n'
                       'CSeq: %d OPTIONS\r\nContent-Length: 0\r\n\r\n' % (port, own, n, n, port, own, n))
            s.sendto(request.encode(), ('127.0.0.1', port))
            try:
                if s.recv(4096).startswith(b'SIP/2.0 200'):
                    return True
            except socket.timeout:
                pass
    return False


def released(port, limit=PORT_WAIT):
    """True once nothing holds the UDP port, waiting up to `limit` seconds for it."""
    deadline = time.monotonic() + limit
    while bound(port):
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.05)
    return True


def die_with_parent():
    """Kamailio's creator gets SIGTERM when this process goes, however it goes."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--gateway-port', type=int, default=0)
    parser.add_argument('--log', default='-')
    parser.add_argument('--until-eof', action='store_true', help='end when standard input closes')
    args = parser.parse_args()
    port = args.port or free_udp_port()
    gateway = args.gateway_port or free_udp_port()
    # Kamailio binds with SO_REUSEADDR: a second kamailio on a port one holds would start beside
    # it and take half the requests (a call's BYE or a log-off's un-REGISTER lost in the other).
    if not released(port):
        sys.stderr.write('the SIP port %d is taken\n' % port)
        return 3
    out = sys.stdout if args.log == '-' else open(args.log, 'a', encoding='utf-8')
    runtime = tempfile.mkdtemp(prefix='zb-sip-proxy-')
    command = [KAMAILIO, '-f', os.path.join(HERE, 'kamailio.cfg'), '-DD', '-E', '-m', '32', '-M', '4',
               '-l', 'udp:127.0.0.1:%d' % port, '-Y', runtime, '-w', runtime,
               '-A', 'GATEWAY_PORT=%d' % gateway, '-A', 'PREFIX="%s"' % voip_accounts.PREFIX]
    proxy = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                             preexec_fn=die_with_parent)

    def stop(*_):
        if proxy.poll() is None:
            proxy.terminate()
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    def relay():
        for raw in proxy.stderr:
            line = raw.decode('utf-8', 'replace').rstrip()
            found = SCRIPT_LINE.search(line)
            if found:
                out.write(found.group(1) + '\n')
                out.flush()
            elif 'ERROR' in line or 'CRITICAL' in line:
                sys.stderr.write(line + '\n')
    reader = threading.Thread(target=relay, daemon=True)
    reader.start()
    if not answers_options(port):
        sys.stderr.write('the SIP proxy did not start\n')
        stop()
        proxy.wait()
        shutil.rmtree(runtime, ignore_errors=True)
        return 1
    sys.stdout.write('listening %d\ngateway %d\n' % (port, gateway))
    sys.stdout.flush()
    if args.until_eof:
        # The demo ends its servers by closing their input: the proxy goes at once, not after the
        # demo's wait for it has run out.
        threading.Thread(target=lambda: (sys.stdin.read(), stop()), daemon=True).start()
    code = proxy.wait()
    reader.join(2)
    # kamailio's workers hold the port a moment longer than its main process lives.
    released(port, 5.0)
    shutil.rmtree(runtime, ignore_errors=True)
    return 0 if code in (0, -signal.SIGTERM) else code


if __name__ == '__main__':
    sys.exit(main())
