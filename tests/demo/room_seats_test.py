"""The test room server's answers to a room's seat requests: a sit-down (152/50) is answered with
old user type 2 and a look-on (152/51) with type 8, each {type; DWORD code}, for a seat outside the
room (code 1) and for the refusal the control's "refuse CODE [lookon]" arms for the next request of
that kind; an accepted look-on sets the status to 7."""

import struct
import unittest

import room_peer  # first: it puts the tools' folders on the path
import demo_accounts
from demo import room_control
import room_messages as m

TABLES = 10
# A seated player to look on at: the server seats its first users in pairs from table 0 on.
WATCHED_TABLE, WATCHED_CHAIR = 0, 1


def seat_request(table, chair):
    """{WORD delay; WORD table; BYTE chair; BYTE password length}, no password; a look-on carries
    its 16-byte password field."""
    return struct.pack('<HHBB', 0, table, chair, 0)


class Person:
    def __init__(self, port, account):
        self.link = room_peer.log_on(port, account)
        self.user_id = account['user_id']
        self.until(lambda p: p.kind == 'command' and (p.main, p.sub) == (m.MAIN_LOGON, m.SUB_LOGON_FINISH))

    def until(self, wanted, limit=10.0):
        while True:
            packet = self.link.recv_packet(timeout=limit)
            if wanted(packet):
                return packet

    def ask(self, sub, table, chair):
        payload = seat_request(table, chair)
        if sub == m.SUB_LOOK_ON:
            payload += bytes(16)
        self.link.send_command(m.MAIN_USER, sub, payload)

    def answer(self):
        """The next old user packet of an answer type: (type, code)."""
        packet = self.until(lambda p: p.kind == 'short' and p.command == m.OLD_USER and p.payload[:1] in (
            bytes([m.USER_SIT_RESULT]), bytes([m.USER_LOOKON_RESULT])))
        assert len(packet.payload) == 5, packet.payload.hex()
        return packet.payload[0], struct.unpack_from('<I', packet.payload, 1)[0]

    def own_status(self):
        packet = self.until(lambda p: p.kind == 'command' and (p.main, p.sub) == (m.MAIN_USER, m.SUB_USER_STATUS)
                            and struct.unpack_from('<I', p.payload)[0] == self.user_id)
        return packet.payload[4]


class RoomSeats(room_peer.RoomServerCase):
    SERVER_ARGS = ('--users', '8', '--tables', str(TABLES))

    def test_each_request_has_its_own_answer_and_its_own_refusal(self):
        person = Person(self.port, demo_accounts.DEMO_ACCOUNTS[0])
        # (the control's order first, or None; the request; the answer expected)
        cases = [
            (None, m.SUB_SIT_DOWN, TABLES, 0, (m.USER_SIT_RESULT, 1)),
            (None, m.SUB_LOOK_ON, TABLES, 0, (m.USER_LOOKON_RESULT, 1)),
            ('refuse 0x4020C00', m.SUB_SIT_DOWN, 5, 0, (m.USER_SIT_RESULT, 0x4020C00)),
            ('refuse 0x4080100 lookon', m.SUB_LOOK_ON, WATCHED_TABLE, WATCHED_CHAIR,
             (m.USER_LOOKON_RESULT, 0x4080100)),
        ]
        for order, sub, table, chair, expected in cases:
            with self.subTest(order=order, sub=sub, table=table):
                if order is not None:
                    self.assertEqual(room_control(self.control_port, order), 'OK')
                person.ask(sub, table, chair)
                self.assertEqual(person.answer(), expected)
        # A look-on refusal is not kept for a sit-down, nor the other way round.
        self.assertEqual(room_control(self.control_port, 'refuse 0x4080100 lookon'), 'OK')
        person.ask(m.SUB_SIT_DOWN, 6, 0)
        self.assertEqual(person.own_status(), m.US_SIT)
        person.ask(m.SUB_LOOK_ON, WATCHED_TABLE, WATCHED_CHAIR)
        self.assertEqual(person.answer(), (m.USER_LOOKON_RESULT, 0x4080100))
        person.ask(m.SUB_LOOK_ON, WATCHED_TABLE, WATCHED_CHAIR)
        self.assertEqual(person.own_status(), m.US_LOOKON)


if __name__ == '__main__':
    unittest.main()
