"""zblink: the lobby's TCP link as the service's servers speak it (framing and scrambling).

Written from the link's description alone (docs/link-protocol.md), apart from the C++ code, so that
a test that runs the C++ link against it catches a fault in either. Standard library only.

The wire
--------
Every packet is a header and a body. Senders write the long header 0xFF, u16 body length
(little-endian); a receiver also accepts a single byte below 0xFF that is the body length. The body
is at most BODY_LIMIT (4096) bytes:

* command packet: check byte, main id (>= 100), sub id, flag, a zero byte, payload;
* short packet:   check byte, command (< 100), payload.

The check byte makes the plain body sum to 0 modulo 256. The body is then scrambled: a byte
substitution with a moving offset, then a rolling 32-bit XOR over the body padded with zeros to a
multiple of 4 (the fill bytes are not sent). The client's first packet of a connection carries the
connection key K0 in four extra body bytes at KEY_SLOTS; from then on both directions chain from K0.
Before that both keys hold PLACEHOLDER_KEY. A server must not send before it has received that
first packet.

API (kept stable; other test servers import it)
-----------------------------------------------
Constants: BODY_LIMIT, COMMAND_MIN, SUBST, SUBST_INV, STEP, MUL_A, ADD_B, MASK_X,
PLACEHOLDER_KEY, KEY_SLOTS, COMMAND_PAYLOAD_LIMIT (4091), SHORT_PAYLOAD_LIMIT (4094).

Functions: mix16(v), next_key(w), initial_key(seed), command_word(main, sub, flag=0, zero=0),
plain_command_body(main, sub, payload=b'', flag=0, zero=0), plain_short_body(command, payload=b'')
(plain bodies with the check byte set), checksum_byte(body_without_check),
connect(host, port, seed=None, timeout=10.0) -> LinkSocket (client role).

Packet (what a receiver gets): .kind ('command' or 'short'), .main, .sub, .flag, .zero (command
packets), .command (short packets: the command byte; command packets: the main id), .word (the
command word main | sub << 8 | flag << 16 | zero << 24), .payload (bytes), .body (the whole plain
body, check byte first), .header ('long' or 'short'), .key (K0 when the packet carried it, else None).

Errors (all LinkError, with .reason, a short text):
* DataTooLarge -- a header announced more than BODY_LIMIT; nothing is consumed; the stream is dead.
* BodyTooShort -- a body shorter than 2 bytes (6 for a first client packet); the stream is dead.
* CheckDataError -- the body did not sum to 0; the packet is consumed and the keys moved past it.
* CommandTooShort -- a command packet shorter than 5 bytes; consumed, keys moved past it.
* ConnectionClosed -- the peer closed (LinkSocket only); .pending holds unconsumed bytes.

Codec(role='server', seed=None): the state of one end of one connection.
  role 'server': the first received packet carries K0; sent packets never do.
  role 'client': the first sent packet carries K0 from `seed` (16 bits; random when None).
  .encode_body(body, header='long', fix_check=True) -> wire bytes (body is plain, check byte first;
      fix_check=False sends it as given, to make a packet that fails its check; header='short'
      writes the one-byte form, for bodies of at most 254 bytes)
  .encode_command(main, sub, payload=b'', flag=0, zero=0, header='long') -> wire bytes
  .encode_short(command, payload=b'', header='long') -> wire bytes
  .feed(data); .next_packet() -> Packet or None (raises the errors above); .packets() -> list
  .buffered (bytes not yet consumed), .key (K0 or None), .sent, .received (packet counts),
  .send_key, .recv_key, .send_offset, .recv_offset, .reset()

LinkSocket(sock, role='server', seed=None): a codec on a connected socket.
  .recv_packet(timeout=10.0) -> Packet (raises ConnectionClosed, TimeoutError, LinkError)
  .send_command(main, sub, payload=b'', flag=0, zero=0), .send_short(command, payload=b'')
  .send_raw(data) (bytes as they are), .send_split(data, sizes, pause=0.02) (writes in pieces)
  .wait_closed(timeout=10.0) -> True when the peer closed (data still arriving is decoded and
      kept in .late_packets), .close(), .codec, .sock

LinkServer(handler, host='127.0.0.1', port=0): a threaded TCP server on loopback that calls
  handler(link_socket) for each connection on its own thread and closes the socket after it.
  .port, .start() (serves on a background thread), .stop(); usable as a context manager.
  A host that is not a loopback address is refused with ValueError (is_loopback(host)).
"""

import ipaddress
import os
import socket
import socketserver
import struct
import threading
import time

BODY_LIMIT = 4096
COMMAND_MIN = 100
COMMAND_PAYLOAD_LIMIT = BODY_LIMIT - 5
SHORT_PAYLOAD_LIMIT = BODY_LIMIT - 2

# The constants of the scrambling: the same values are written into the C++ link.
SUBST = bytes([
    0x3E, 0x33, 0x7F, 0xD8, 0xE3, 0xD2, 0xE5, 0xB7, 0x9C, 0xA6, 0xFE, 0x6E, 0x9E, 0x77, 0x2B, 0x60,
    0x53, 0x0D, 0x8B, 0x91, 0x11, 0xB0, 0x5F, 0xB1, 0x73, 0x1F, 0x07, 0xBE, 0x96, 0x5E, 0xE0, 0x2E,
    0xF6, 0xA9, 0x06, 0x9B, 0x1D, 0xCF, 0x4B, 0x8A, 0x67, 0x24, 0x82, 0xA5, 0x81, 0x04, 0xF2, 0xEA,
    0xAC, 0x75, 0xD5, 0x97, 0xC6, 0x6A, 0xC8, 0xBD, 0x4A, 0x02, 0x4F, 0x9A, 0xBF, 0x80, 0x36, 0x18,
    0xC2, 0x51, 0x40, 0x79, 0xDA, 0x27, 0x30, 0x6D, 0x28, 0x56, 0xFD, 0xE4, 0xDE, 0x66, 0x9F, 0x64,
    0x5A, 0x09, 0x2A, 0xD0, 0xB9, 0xAD, 0xAA, 0xC3, 0xE7, 0x55, 0xFC, 0x6C, 0x00, 0x32, 0xD6, 0xE2,
    0x3A, 0xF4, 0x05, 0xBA, 0xEF, 0xD3, 0xE8, 0xD9, 0x7A, 0xAF, 0x99, 0xC5, 0x39, 0x2D, 0xFB, 0xDC,
    0xEE, 0x3D, 0xA3, 0xCA, 0x35, 0xA0, 0x8F, 0x61, 0x46, 0xD1, 0x4D, 0x13, 0xB8, 0x20, 0x03, 0x58,
    0xB4, 0x62, 0x15, 0x19, 0xB3, 0x57, 0xCD, 0x29, 0x78, 0xE9, 0x37, 0x9D, 0x0C, 0x94, 0x01, 0x65,
    0xA1, 0x1A, 0xF7, 0x5C, 0xBC, 0xC9, 0x85, 0x23, 0x49, 0x0A, 0x74, 0xED, 0x4E, 0x34, 0x5B, 0xF1,
    0x70, 0x2C, 0x47, 0x52, 0x84, 0x98, 0x68, 0xD4, 0x21, 0xDF, 0x08, 0xE1, 0x4C, 0x7D, 0xC7, 0x43,
    0x0E, 0x45, 0x59, 0xAB, 0xDB, 0x12, 0xCC, 0xDD, 0xA8, 0x1C, 0xBB, 0x7E, 0x6F, 0x14, 0x50, 0x2F,
    0xE6, 0xA4, 0x38, 0xF5, 0x3C, 0x8E, 0x6B, 0x16, 0x5D, 0x71, 0x93, 0x25, 0xAE, 0x63, 0x76, 0xB5,
    0x41, 0x31, 0x92, 0xB2, 0x0F, 0xFA, 0xF0, 0xEB, 0xF3, 0xF8, 0x72, 0x26, 0x90, 0x7B, 0xCB, 0x69,
    0xC0, 0xCE, 0x95, 0x87, 0xA7, 0x1B, 0xC4, 0x8D, 0xFF, 0x3F, 0x0B, 0x48, 0x89, 0x17, 0x42, 0x8C,
    0x10, 0xD7, 0x3B, 0xC1, 0x22, 0xEC, 0xF9, 0x88, 0x54, 0xA2, 0x86, 0x83, 0x44, 0x7C, 0x1E, 0xB6,
])
SUBST_INV = bytes(SUBST.index(i) for i in range(256))
STEP = 0x3D
MUL_A = 0x41C64E6D
ADD_B = 0x6F4A3039
MASK_X = 0x5AC3E917
PLACEHOLDER_KEY = 0x2D9B4C71
KEY_SLOTS = (1, 2, 4, 5)

assert sorted(SUBST) == list(range(256))


def mix16(v):
    """F: the high half of (v * A + B) in 32-bit arithmetic."""
    return (((v & 0xFFFF) * MUL_A + ADD_B) % (1 << 32)) >> 16


def next_key(w):
    """N: the key that follows the scrambled word w."""
    return ((mix16(w >> 16) << 16) | mix16(w)) ^ MASK_X


def initial_key(seed):
    """K0 of a connection from its 16-bit seed."""
    return ((mix16(0) << 16) | mix16(seed)) ^ MASK_X


def command_word(main, sub, flag=0, zero=0):
    return (main & 0xFF) | (sub & 0xFF) << 8 | (flag & 0xFF) << 16 | (zero & 0xFF) << 24


def checksum_byte(rest):
    return (256 - sum(rest) % 256) % 256


def plain_command_body(main, sub, payload=b'', flag=0, zero=0):
    rest = bytes([main, sub, flag, zero]) + bytes(payload)
    return bytes([checksum_byte(rest)]) + rest


def plain_short_body(command, payload=b''):
    rest = bytes([command]) + bytes(payload)
    return bytes([checksum_byte(rest)]) + rest


class LinkError(Exception):
    def __init__(self, reason):
        super().__init__(reason)
        self.reason = reason


class DataTooLarge(LinkError):
    pass


class BodyTooShort(LinkError):
    pass


class CheckDataError(LinkError):
    pass


class CommandTooShort(LinkError):
    pass


class ConnectionClosed(LinkError):
    def __init__(self, reason, pending=b''):
        super().__init__(reason)
        self.pending = pending


class Packet:
    def __init__(self, body, header, key):
        self.body = bytes(body)
        self.header = header
        self.key = key
        if body[1] < COMMAND_MIN:
            self.kind = 'short'
            self.command = body[1]
            self.main = self.sub = self.flag = self.zero = None
            self.word = None
            self.payload = self.body[2:]
        else:
            self.kind = 'command'
            self.main, self.sub, self.flag, self.zero = body[1], body[2], body[3], body[4]
            self.command = self.main
            self.word = command_word(self.main, self.sub, self.flag, self.zero)
            self.payload = self.body[5:]

    def __repr__(self):
        if self.kind == 'short':
            return 'Packet(short %d, %d bytes)' % (self.command, len(self.payload))
        return 'Packet(command %d/%d flag %d, %d bytes)' % (self.main, self.sub, self.flag, len(self.payload))


class Codec:
    def __init__(self, role='server', seed=None):
        if role not in ('server', 'client'):
            raise ValueError('role must be server or client')
        self.role = role
        self._seed = seed
        self.reset()

    def reset(self):
        self.send_key = PLACEHOLDER_KEY
        self.recv_key = PLACEHOLDER_KEY
        self.send_offset = 0
        self.recv_offset = 0
        self.sent = 0
        self.received = 0
        self.key = None
        self._buffer = bytearray()

    # -- sending --------------------------------------------------------------------------------

    def _set_key(self, key):
        self.key = key
        self.send_key = key
        self.recv_key = key

    def encode_body(self, body, header='long', fix_check=True):
        body = bytearray(body)
        if len(body) < 2:
            raise ValueError('a body holds at least the check byte and a command')
        if fix_check:
            body[0] = checksum_byte(body[1:])
        first_with_key = self.role == 'client' and self.sent == 0
        wire_length = len(body) + (4 if first_with_key else 0)
        if wire_length > BODY_LIMIT:
            raise ValueError('body of %d bytes is over the limit' % wire_length)
        if header == 'short' and wire_length >= 0xFF:
            raise ValueError('the one-byte header holds at most 254')
        # substitution with the moving offset
        for i in range(len(body)):
            body[i] = SUBST[(body[i] + self.send_offset) % 256]
            self.send_offset = (self.send_offset + STEP) % 256
        if first_with_key:
            seed = self._seed if self._seed is not None else int.from_bytes(os.urandom(2), 'little')
            self._set_key(initial_key(seed))
        # rolling XOR over whole words, the fill bytes zero and never sent
        real = len(body)
        body.extend(bytes((-real) % 4))
        for i in range(0, len(body), 4):
            word = struct.unpack_from('<I', body, i)[0] ^ self.send_key
            struct.pack_into('<I', body, i, word)
            self.send_key = next_key(word)
        del body[real:]
        if first_with_key:
            for slot, byte in zip(KEY_SLOTS, struct.pack('<I', self.key)):
                body.insert(slot, byte)
        self.sent += 1
        if header == 'short':
            return bytes([len(body)]) + bytes(body)
        return b'\xff' + struct.pack('<H', len(body)) + bytes(body)

    def encode_command(self, main, sub, payload=b'', flag=0, zero=0, header='long'):
        if not COMMAND_MIN <= main <= 0xFF:
            raise ValueError('a main id is 100 to 255')
        return self.encode_body(plain_command_body(main, sub, payload, flag, zero), header)

    def encode_short(self, command, payload=b'', header='long'):
        if not 0 <= command < COMMAND_MIN:
            raise ValueError('a short command is below 100')
        return self.encode_body(plain_short_body(command, payload), header)

    # -- receiving ------------------------------------------------------------------------------

    @property
    def buffered(self):
        return bytes(self._buffer)

    def feed(self, data):
        self._buffer.extend(data)

    def next_packet(self):
        buf = self._buffer
        if not buf:
            return None
        if buf[0] == 0xFF:
            if len(buf) < 3:
                return None
            length = buf[1] | buf[2] << 8
            head = 3
            header = 'long'
            if length > BODY_LIMIT:
                raise DataTooLarge('Data Too Large !')
        else:
            length = buf[0]
            head = 1
            header = 'short'
        key_in_packet = self.role == 'server' and self.received == 0
        if length < (6 if key_in_packet else 2):
            raise BodyTooShort('Body Too Short !')
        if len(buf) < head + length:
            return None
        body = bytearray(buf[head:head + length])
        del buf[:head + length]
        self.received += 1
        key = None
        if key_in_packet:
            taken = bytearray()
            for slot in reversed(KEY_SLOTS):
                taken.insert(0, body.pop(slot))
            key = struct.unpack('<I', bytes(taken))[0]
            self._set_key(key)
        # undo the rolling XOR: the fill bytes of the last word are the current key's bytes
        real = len(body)
        for i in range(0, real, 4):
            chunk = body[i:i + 4]
            key_bytes = struct.pack('<I', self.recv_key)
            chunk.extend(key_bytes[len(chunk):])
            word = struct.unpack('<I', bytes(chunk))[0]
            plain = struct.pack('<I', word ^ self.recv_key)
            self.recv_key = next_key(word)
            body[i:i + 4] = plain
        del body[real:]
        for i in range(real):
            body[i] = (SUBST_INV[body[i]] - self.recv_offset) % 256
            self.recv_offset = (self.recv_offset + STEP) % 256
        if sum(body) % 256 != 0:
            raise CheckDataError('Check Data Error !')
        if body[1] >= COMMAND_MIN and len(body) < 5:
            raise CommandTooShort('Data Too Short !')
        return Packet(body, header, key)

    def packets(self):
        found = []
        while True:
            packet = self.next_packet()
            if packet is None:
                return found
            found.append(packet)


class LinkSocket:
    def __init__(self, sock, role='server', seed=None):
        self.sock = sock
        self.codec = Codec(role, seed)
        self.late_packets = []
        self._lock = threading.Lock()

    def recv_packet(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while True:
            packet = self.codec.next_packet()
            if packet is not None:
                return packet
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError('no packet within %.1f s' % timeout)
            self.sock.settimeout(left)
            try:
                data = self.sock.recv(65536)
            except socket.timeout:
                raise TimeoutError('no packet within %.1f s' % timeout) from None
            except OSError as error:
                raise ConnectionClosed('connection broken: %s' % error, self.codec.buffered) from None
            if not data:
                raise ConnectionClosed('closed by the peer', self.codec.buffered)
            self.codec.feed(data)

    def _send(self, data):
        with self._lock:
            self.sock.sendall(data)

    def send_command(self, main, sub, payload=b'', flag=0, zero=0):
        with self._lock:
            self.sock.sendall(self.codec.encode_command(main, sub, payload, flag, zero))

    def send_short(self, command, payload=b''):
        with self._lock:
            self.sock.sendall(self.codec.encode_short(command, payload))

    def send_raw(self, data):
        self._send(bytes(data))

    def send_split(self, data, sizes, pause=0.02):
        """Writes data in pieces of the given sizes (the rest in one piece), with TCP_NODELAY and a
        short pause (seconds) between pieces so that the peer sees separate reads."""
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        data = bytes(data)
        at = 0
        for size in sizes:
            if at >= len(data):
                break
            self._send(data[at:at + size])
            at += size
            time.sleep(pause)
        if at < len(data):
            self._send(data[at:])

    def wait_closed(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                self.late_packets.append(self.recv_packet(deadline - time.monotonic()))
            except ConnectionClosed:
                return True
            except TimeoutError:
                return False
            except LinkError:
                continue
        return False

    def close(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()


def connect(host, port, seed=None, timeout=10.0):
    sock = socket.create_connection((host, port), timeout=timeout)
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return LinkSocket(sock, 'client', seed)


def is_loopback(host):
    """Whether `host` is a loopback address (literal, or the name "localhost"): the test servers
    serve this machine alone."""
    if host == 'localhost':
        return True
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


class _Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


class LinkServer:
    def __init__(self, handler, host='127.0.0.1', port=0):
        if not is_loopback(host):
            raise ValueError('a test server listens on loopback only, not on %r' % host)
        outer = self

        class _Handler(socketserver.BaseRequestHandler):
            def handle(self):
                self.request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                link = LinkSocket(self.request, 'server')
                try:
                    outer._handler(link)
                except (ConnectionClosed, OSError):
                    pass

        self._handler = handler
        self._server = _Server((host, port), _Handler)
        self.port = self._server.server_address[1]
        self._thread = None

    def start(self):
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()
        return self

    def stop(self):
        self._server.shutdown()
        self._server.server_close()

    def serve_forever(self):
        self._server.serve_forever()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
