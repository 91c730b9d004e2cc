"""The voice broker of the test room server: invitations, answers, readiness and hang-ups of
voice calls (152/69 to 73) between two users of the room, and telephone calls (an invitation to
partner 0). On an accepting answer both sides get their voice account for the SIP proxy of the
tests and the demo (kamailio, tools/sip_server), the password scrambled as the lobby keeps it; a telephone call gets its
account at once. The log says "voip invite A B", "voip answer A B 1", "voip ready A F",
"voip cancel A B", "voip hangup A B" (never a password)."""

import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pylib'))
import voip_accounts  # noqa: E402

MAIN_USER = 152
SUB_INVITE = 69
SUB_CANCEL = 70
SUB_ANSWER = 71
SUB_READY = 72
SUB_HANGUP = 73
REQUESTS = (SUB_INVITE, SUB_CANCEL, SUB_ANSWER, SUB_READY, SUB_HANGUP)
SIZES = {SUB_INVITE: 137, SUB_CANCEL: 8, SUB_ANSWER: 91, SUB_READY: 25, SUB_HANGUP: 9}


def field(value, size):
    data = value.encode('gbk')[:size - 1]
    return data + b'\0' * (size - len(data))


def answer(sender, receiver, accepted, outgoing):
    """The answer record a side gets: the other side's id, its own, and with an acceptance its
    voice account and scrambled password."""
    voice_account = voip_accounts.account(receiver) if accepted else ''
    secret = voip_accounts.scramble(voip_accounts.password(voice_account)) if accepted else ''
    return (struct.pack('<II', sender, receiver) + field(voice_account, 16) + field(secret, 64) +
            bytes((1 if accepted else 0, 0, 1 if outgoing else 0)))


def status(receiver, text):
    """An invitation record with byte 8 = 0: a status line for the voice window."""
    return struct.pack('<IIB', 0, receiver, 0) + field(text, 128)


class Voip:
    def __init__(self, room):
        self.room = room

    def conn_of(self, user_id):
        with self.room.lock:
            user = self.room.users.get(user_id)
        return getattr(user, 'conn', None)

    def handle(self, conn, sub, payload):
        """One voice record of `conn`'s user; a short one is dropped. The sender is the
        connection's user, whatever the record says."""
        if len(payload) < SIZES[sub]:
            return
        own = conn.user_id
        partner = struct.unpack_from('<I', payload, 20 if sub == SUB_READY else 4)[0]
        if sub == SUB_INVITE:
            self.room.log('voip invite %d %d' % (own, partner))
            if partner == 0:
                conn.send(MAIN_USER, SUB_ANSWER, answer(0, own, True, True))
                return
            other = self.conn_of(partner)
            if other is None or partner == own:
                conn.send(MAIN_USER, SUB_INVITE, status(own, '对方不在线,无法进行语聊'))
                return
            other.send(MAIN_USER, SUB_INVITE, struct.pack('<IIB', own, partner, 1) + b'\0' * 128)
            return
        other = self.conn_of(partner)
        if sub == SUB_CANCEL:
            self.room.log('voip cancel %d %d' % (own, partner))
            if other is not None:
                other.send(MAIN_USER, SUB_CANCEL, struct.pack('<II', own, partner))
        elif sub == SUB_ANSWER:
            accepted = payload[88] != 0
            self.room.log('voip answer %d %d %d' % (own, partner, accepted))
            if other is not None:
                other.send(MAIN_USER, SUB_ANSWER, answer(own, partner, accepted, True))
            if accepted:
                conn.send(MAIN_USER, SUB_ANSWER, answer(partner, own, True, False))
        elif sub == SUB_READY:
            flag = payload[24]
            self.room.log('voip ready %d %d' % (own, flag))
            if other is not None:
                other.send(MAIN_USER, SUB_READY, struct.pack('<I', own) + payload[4:20] +
                           struct.pack('<IB', partner, flag))
        elif sub == SUB_HANGUP:
            self.room.log('voip hangup %d %d' % (own, partner))
            if other is not None:
                other.send(MAIN_USER, SUB_HANGUP, struct.pack('<IIB', own, partner, 1))
