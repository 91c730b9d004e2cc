#!/usr/bin/python3
"""The test server of the lobby's link: speaks the framing and scrambling from the server's side
(tools/pylib/zblink.py) on a loopback port, and answers what a test asks of it.

Usage: link_test_server.py [--port N]
Prints the port on the first line of its standard output, then serves until killed or its standard
input closes.

Every packet the client sends is echoed back with the same kind, ids, flag and payload, except the
control commands of main CONTROL (250), whose sub id asks for a behaviour (payloads little-endian):

  1 BURST        u16 count, u16 size: count command packets 101/i (payload of size bytes, byte j =
                 (i + j) & 255), all in one write
  2 SPLIT        u16 size, u8 piece: one such packet (sub 0), written in pieces of `piece` bytes
  3 SHORT_HEADER u8 command, payload: a short packet with the one-byte header
  4 BAD_CHECK    a command packet 101/4 whose check byte is wrong, then the echo 250/4 of the request
  5 TOO_LARGE    a long header announcing 5000 bytes, then 8 bytes of nothing
  6 TOO_SHORT    a one-byte header announcing a body of 1 byte, and that byte
  7 KEY          the answer 250/7 with the connection key K0 (u32) the first packet carried
  8 SEND_CLOSE   u16 count: count BURST packets of 16 bytes, then the server closes the connection
  9 CMD_SHORT    a command body of 3 bytes (dropped by the link), then the echo 250/9
 10 SHORT        u8 command, payload: a short packet with the long header
 11 SILENT       nothing
 13 PAUSE        u16 ms: the server reads nothing for that long
 12 RECORD       the answer 250/12 listing what the server received so far on this connection:
                 u32 count, then for each packet u8 kind (0 short, 1 command), u8 main/command,
                 u8 sub, u8 flag, u16 payload size
A protocol error of the client's stream is written to standard error and ends the connection.
"""

import argparse
import os
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pylib'))
import zblink  # noqa: E402

CONTROL = 250


def pattern(i, size):
    return bytes((i + j) & 0xFF for j in range(size))


def handle(link):
    codec = link.codec
    record = []
    while True:
        try:
            packet = link.recv_packet(timeout=3600)
        except zblink.ConnectionClosed:
            return
        except zblink.LinkError as error:
            sys.stderr.write('link test server: %s\n' % error.reason)
            return
        record.append(packet)
        if packet.kind == 'short':
            link.send_short(packet.command, packet.payload)
            continue
        if packet.main != CONTROL:
            link.send_command(packet.main, packet.sub, packet.payload, packet.flag)
            continue
        p = packet.payload
        sub = packet.sub
        if sub == 1:
            count, size = struct.unpack_from('<HH', p)
            link.send_raw(b''.join(codec.encode_command(101, i & 0xFF, pattern(i, size)) for i in range(count)))
        elif sub == 2:
            size, piece = struct.unpack_from('<HB', p)
            wire = codec.encode_command(101, 0, pattern(0, size))
            link.send_split(wire, [piece] * (len(wire) // piece + 1), pause=0.005)
        elif sub == 3:
            link.send_raw(codec.encode_short(p[0], p[1:], header='short'))
        elif sub == 4:
            body = bytearray(zblink.plain_command_body(101, 4, b'bad'))
            body[0] ^= 0x5A
            link.send_raw(codec.encode_body(bytes(body), fix_check=False) + codec.encode_command(CONTROL, 4, p))
        elif sub == 5:
            link.send_raw(b'\xff' + struct.pack('<H', 5000) + bytes(8))
        elif sub == 6:
            link.send_raw(b'\x01\x00')
        elif sub == 7:
            link.send_command(CONTROL, 7, struct.pack('<I', codec.key))
        elif sub == 8:
            (count,) = struct.unpack_from('<H', p)
            link.send_raw(b''.join(codec.encode_command(101, i & 0xFF, pattern(i, 16)) for i in range(count)))
            link.close()
            return
        elif sub == 9:
            link.send_raw(codec.encode_body(b'\x00' + bytes([101, 9])) + codec.encode_command(CONTROL, 9, p))
        elif sub == 10:
            link.send_short(p[0], p[1:])
        elif sub == 13:
            time.sleep(struct.unpack_from('<H', p)[0] / 1000.0)
        elif sub == 12:
            out = struct.pack('<I', len(record))
            for r in record:
                if r.kind == 'short':
                    out += struct.pack('<BBBBH', 0, r.command, 0, 0, len(r.payload))
                else:
                    out += struct.pack('<BBBBH', 1, r.main, r.sub, r.flag, len(r.payload))
            link.send_command(CONTROL, 12, out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--port', type=int, default=0)
    args = parser.parse_args()
    server = zblink.LinkServer(handle, port=args.port).start()
    print(server.port, flush=True)
    # Ends when the test that started it goes away.
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    threading.Event().wait()


if __name__ == '__main__':
    main()
