"""The test room server's props (--props), as a room of the lobby meets them: after the log-on the
prop level (154/23, one byte) and the prop list (154/28, 10-byte entries: prop, count, price); a
use from the frame (154/4, 60 bytes) or from the frame's user menu (154/11 of 37 bytes, kind 4)
takes one from the bag, sends the new list and the animation (154/25, more than 61 bytes: prop,
user, target) to both people; a buy (154/8) adds one and costs its price; a use in the room (154/1)
plays as 154/20 (62 bytes or more); a record of a wrong length, an unknown prop or a target not in
the room changes nothing."""

import struct
import unittest

import room_peer  # first: it puts the tools' folders on the path
import demo_accounts
from demo import room_control
import room_messages as m

ROSE, EGG, TOMATO, UNKNOWN = 293, 300, 301, 77


def entries(payload):
    """{prop: (count, price in hundredths)} of a 154/28 list."""
    assert len(payload) % 10 == 0, payload.hex()
    return {prop: (count, price) for prop, count, price in
            (struct.unpack_from('<IHI', payload, at) for at in range(0, len(payload), 10))}


class Person:
    def __init__(self, port, account):
        self.link = room_peer.log_on(port, account)
        self.user_id = account['user_id']
        self.until(lambda p: (p.main, p.sub) == (m.MAIN_LOGON, m.SUB_LOGON_FINISH))

    def until(self, wanted, limit=10.0):
        while True:
            packet = self.link.recv_packet(timeout=limit)
            if packet.kind == 'command' and wanted(packet):
                return packet

    def prop(self, sub):
        return self.until(lambda p: (p.main, p.sub) == (m.MAIN_PROP, sub))

    def send(self, sub, payload):
        self.link.send_command(m.MAIN_PROP, sub, payload)


def use_record(prop, target):
    return struct.pack('<IIBB', prop, target, 0, 0) + bytes(50)


def buy_for_record(prop, count, kind, target, flag):
    return struct.pack('<IH', prop, count) + bytes(24) + struct.pack('<BIBB', kind, target, 1, flag)


class RoomProps(room_peer.RoomServerCase):
    SERVER_ARGS = ('--users', '8', '--tables', '10', '--props')

    def test_the_list_comes_with_the_log_on_and_a_use_reaches_both_people(self):
        first = Person(self.port, demo_accounts.DEMO_ACCOUNTS[0])
        level = first.prop(23)
        self.assertEqual(len(level.payload), 1)
        bag = entries(first.prop(28).payload)
        self.assertEqual(bag[ROSE], (3, 200))
        self.assertEqual(bag[TOMATO][0], 0)
        second = Person(self.port, demo_accounts.DEMO_ACCOUNTS[1])
        second.prop(28)

        # From the frame's user menu: buy-for of kind 4 with the frame's flag, on the second person.
        first.send(11, buy_for_record(ROSE, 1, 4, second.user_id, 1))
        self.assertEqual(entries(first.prop(28).payload)[ROSE][0], 2)
        for person in (first, second):
            effect = person.prop(25).payload
            self.assertGreater(len(effect), 61)
            self.assertEqual(struct.unpack_from('<III', effect), (ROSE, first.user_id, second.user_id))
            self.assertEqual(effect[12], 0, 'the text is empty: the frame reads the default display time')
        # From the frame's bar: a use in the game.
        first.send(4, use_record(ROSE, second.user_id))
        self.assertEqual(entries(first.prop(28).payload)[ROSE][0], 1)
        self.assertEqual(struct.unpack_from('<I', second.prop(25).payload)[0], ROSE)
        # A prop none of which is held is bought for the use.
        first.send(4, use_record(TOMATO, second.user_id))
        self.assertEqual(entries(first.prop(28).payload)[TOMATO][0], 0)
        self.assertEqual(struct.unpack_from('<I', second.prop(25).payload)[0], TOMATO)
        # In the room: the lobby's effect to every room.
        first.send(1, use_record(EGG, second.user_id))
        self.assertEqual(entries(first.prop(28).payload)[EGG][0], 4)
        effect = second.prop(20).payload
        self.assertGreaterEqual(len(effect), 62)
        self.assertEqual(struct.unpack_from('<III', effect), (EGG, first.user_id, second.user_id))
        self.assertEqual(room_control(self.control_port, 'props %d' % first.user_id),
                         'OK 293:1 294:2 300:4 301:0')

        # Dropped: a short use, an unknown prop, a target not in the room, a buy-for one byte long.
        first.send(4, use_record(ROSE, second.user_id)[:59])
        first.send(4, use_record(UNKNOWN, second.user_id))
        first.send(4, use_record(ROSE, 99999))
        first.send(11, buy_for_record(ROSE, 1, 4, second.user_id, 1) + b'\0')
        # A buy: one more in the bag.
        first.send(8, struct.pack('<I', EGG))
        self.assertEqual(entries(first.prop(28).payload)[EGG][0], 5)
        self.assertEqual(room_control(self.control_port, 'props %d' % first.user_id),
                         'OK 293:1 294:2 300:5 301:0')
        # A buy for the second person, of kind 1: his bag grows and he hears it.
        first.send(11, buy_for_record(TOMATO, 2, 1, second.user_id, 0))
        self.assertEqual(entries(second.prop(28).payload)[TOMATO][0], 2)
        first.link.close()
        second.link.close()


if __name__ == '__main__':
    unittest.main()
