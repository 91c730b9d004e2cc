"""A SIPp scenario as a SIP peer on loopback: the telephone gateway's stand-in (scenarios/
gateway.xml) or a test's far end. Runs sipp in a folder of its own that holds tone.ulaw (a 1 kHz
tone at a quarter of full scale, mu-law, one second to loop), waits until sipp listens on its
port, prints "peer PORT", and ends with sipp's exit code (0 when every call went as the scenario
says). sipp ends with this process.

    sipp_peer.py SCENARIO --port N [--remote HOST:PORT --service USER] [--calls N] [--timeout S]
(a timeout of 0: none)
"""

import argparse
import ctypes
import math
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SIPP = shutil.which('sipp') or '/usr/bin/sipp'


def ulaw(sample):
    """G.711 mu-law of a 16-bit sample."""
    sign = 0x80 if sample < 0 else 0
    value = min(abs(sample), 32635) + 0x84
    exponent = 7
    mask = 0x4000
    while exponent > 0 and not value & mask:
        exponent -= 1
        mask >>= 1
    mantissa = (value >> (exponent + 3)) & 0x0F
    return ~(sign | (exponent << 4) | mantissa) & 0xFF


def write_tone(path, frequency=1000, amplitude=8000, seconds=1):
    with open(path, 'wb') as out:
        out.write(bytes(ulaw(int(amplitude * math.sin(2 * math.pi * frequency * i / 8000)))
                        for i in range(8000 * seconds)))


def bound(port):
    """True once something holds the UDP port."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.bind(('127.0.0.1', port))
        except OSError:
            return True
    return False


def die_with_parent():
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('scenario')
    parser.add_argument('--port', type=int, required=True)
    parser.add_argument('--remote')
    parser.add_argument('--service', default='service')
    parser.add_argument('--calls', type=int, default=1)
    parser.add_argument('--timeout', type=int, default=40)
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix='zb-sipp-')
    write_tone(os.path.join(folder, 'tone.ulaw'))
    command = [SIPP, '-sf', os.path.abspath(args.scenario), '-i', '127.0.0.1', '-p', str(args.port),
               '-mi', '127.0.0.1', '-m', str(args.calls), '-nostdin', '-trace_err',
               '-error_file', os.path.join(folder, 'errors.log')]
    if args.timeout > 0:
        command += ['-timeout', str(args.timeout), '-timeout_error']
    if args.remote:
        command += ['-s', args.service, args.remote]
    peer = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            preexec_fn=die_with_parent)

    def stop(*_):
        if peer.poll() is None:
            peer.terminate()
    signal.signal(signal.SIGTERM, stop)
    deadline = time.monotonic() + 10
    while not bound(args.port) and peer.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)
    sys.stdout.write('peer %d\n' % args.port)
    sys.stdout.flush()
    code = peer.wait()
    errors = os.path.join(folder, 'errors.log')
    if code != 0 and os.path.exists(errors):
        sys.stderr.write(open(errors, encoding='utf-8', errors='replace').read()[-4000:])
    shutil.rmtree(folder, ignore_errors=True)
    sys.stdout.write('exit %d\n' % code)
    sys.stdout.flush()
    return code


if __name__ == '__main__':
    sys.exit(main())
