"""The voice accounts of the test servers: the room server's voice broker (tools/room_server/
room_voip.py) hands a user the account and password that the test SIP proxy (tools/sip_server)
(kamailio with tools/sip_server/kamailio.cfg) takes. Derived from the user id, known to both, and
no secret: test accounts only."""

import hashlib
import random


def account(user_id):
    return '9%06d' % (user_id % 1000000)


# The proxy's configuration computes the same password from the same prefix.
PREFIX = 'zb-voice:'


def password(voice_account):
    """Eight characters: scrambled, they fill 40 of the answer's 64 bytes."""
    return hashlib.md5((PREFIX + voice_account).encode()).hexdigest()[:8]


def scramble(text):
    """The lobby's password scrambler: a pad of the length and nine random bytes, each byte of the
    text (padded to a multiple of ten with random bytes) as the pad byte and the text byte XOR
    it, in hexadecimal."""
    data = text.encode('gbk')
    pad = [len(data)] + [random.randint(0, 254) for _ in range(9)]
    rounded = (len(data) + 9) // 10 * 10
    out = bytearray()
    for i in range(rounded):
        k = pad[i % 10]
        c = data[i] if i < len(data) else random.randint(0, 254)
        out += bytes((k, c ^ k))
    return out.hex()
