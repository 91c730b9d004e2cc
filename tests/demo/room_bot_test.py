"""The demo's room server with its bots on (--autobot): a person who sits down at a free table gets
a bot in the other chair, plays the sample game against it to its end and hears the scores the
result moved, and when he stands up the bot leaves; with the bots off (as while a second person
plays) nobody joins."""

import struct
import unittest

import room_peer  # first: it puts the tools' folders on the path
import demo_accounts
from demo import room_control
import room_messages as m

LINES = [(0, 1, 2), (3, 4, 5), (6, 7, 8), (0, 3, 6), (1, 4, 7), (2, 5, 8), (0, 4, 8), (2, 4, 6)]


def winner(cells):
    for a, b, c in LINES:
        if cells[a] is not None and cells[a] == cells[b] == cells[c]:
            return cells[a]
    return 255 if all(c is not None for c in cells) else None


class Person:
    """A room connection as the lobby makes it, playing the first free cell."""

    def __init__(self, port, account):
        self.link = room_peer.log_on(port, account)
        self.user_id = account['user_id']
        self.users = {}
        self.until(lambda p: p.kind == 'command' and (p.main, p.sub) == (m.MAIN_LOGON, m.SUB_LOGON_FINISH))

    def until(self, wanted, limit=10.0):
        """Packets until one is wanted (that one returned); user enters and leaves are kept track of."""
        while True:
            packet = self.link.recv_packet(timeout=limit)
            if packet.kind == 'command' and (packet.main, packet.sub) == (m.MAIN_USER, m.SUB_USER_ENTER):
                user_id, = struct.unpack_from('<I', packet.payload, 2)
                self.users[user_id] = packet.payload
            if packet.kind == 'command' and (packet.main, packet.sub) == (m.MAIN_USER, m.SUB_USER_LEAVE):
                self.users.pop(struct.unpack('<I', packet.payload)[0], None)
            if wanted(packet):
                return packet

    def status_of(self, user_id):
        def check(packet):
            return (packet.kind == 'command' and (packet.main, packet.sub) == (m.MAIN_USER, m.SUB_USER_STATUS)
                    and struct.unpack_from('<I', packet.payload)[0] == user_id)
        return check

    def sit(self, table, chair):
        self.link.send_command(m.MAIN_USER, m.SUB_SIT_DOWN, m.SIT_DOWN_HEAD.pack(10, table, chair, 0))

    def game_data(self, packet):
        return packet.kind == 'short' and packet.command == m.OLD_GAME_DATA

    def play(self, chair):
        """Ready, then a whole game to its end; the end the room announced."""
        self.link.send_short(m.OLD_USER, bytes([m.USER_READY]))
        self.until(lambda p: self.game_data(p) and p.payload[:2] == bytes([255, m.FRAME_GAME_START]))
        cells = [None] * 9
        while True:
            if cells.count(0) == cells.count(1) if chair == 0 else cells.count(0) > cells.count(1):
                cell = cells.index(None)
                cells[cell] = chair
                self.link.send_short(m.OLD_GAME_DATA, bytes([1, cell]))
            else:
                move = self.until(self.game_data).payload
                if move[:2] == bytes([255, m.FRAME_GAME_END]):
                    return move[2]
                other, sub, cell = move[0], move[1], move[2]
                assert other == 1 - chair and sub == 1 and cells[cell] is None, move.hex()
                cells[cell] = other
            result = winner(cells)
            if result is not None:
                self.link.send_short(m.OLD_GAME_DATA, bytes([2, result]))
                end = self.until(lambda p: self.game_data(p) and p.payload[:2] == bytes([255, m.FRAME_GAME_END]))
                return end.payload[2], result

    def scores(self, user_ids):
        """The new scores the room sends after a game, (score, wins, losses, draws, flights) by user."""
        scores = {}
        while set(scores) != set(user_ids):
            packet = self.until(lambda p: p.kind == 'command' and (p.main, p.sub) == (m.MAIN_USER, m.SUB_USER_SCORE))
            user_id, length = struct.unpack_from('<IB', packet.payload)
            if user_id in user_ids:
                scores[user_id] = struct.unpack_from('<iiiii', packet.payload, 5)
        return scores

    def close(self):
        self.link.close()


class RoomBot(room_peer.RoomServerCase):
    SERVER_ARGS = ('--users', '8', '--tables', '10', '--autobot')

    def control(self, line):
        return room_control(self.control_port, line)

    def test_a_bot_joins_plays_to_the_end_and_leaves(self):
        person = Person(self.port, demo_accounts.DEMO_ACCOUNTS[0])
        before = set(person.users)
        table = 7
        lost = None
        for chair in (1, 0):
            person.sit(table, chair)
            person.until(person.status_of(person.user_id))
            # The bot came in and sat in the other chair.
            enter = person.until(lambda p: p.kind == 'command' and (p.main, p.sub) == (m.MAIN_USER, m.SUB_USER_ENTER))
            bot_id, = struct.unpack_from('<I', enter.payload, 2)
            self.assertNotIn(bot_id, before)
            bot_table, = struct.unpack_from('<H', enter.payload, 14)
            self.assertEqual(bot_table, table)
            self.assertEqual(enter.payload[24], 1 - chair)
            # The bot moves first at chair 0; either way the game ends with the result the board holds.
            announced, seen = person.play(chair)
            self.assertEqual(announced, seen)
            self.assertEqual(announced, 1 - chair, 'the bot plays to win against the first free cell')
            # The result moves both scores: the bot (500 points, 10 won, 3 lost) wins, the person loses.
            scores = person.scores({bot_id, person.user_id})
            self.assertEqual(scores[bot_id], (510, 11, 3, 1, 0))
            if lost is not None:
                self.assertEqual(scores[person.user_id], (lost[0] - 10, lost[1], lost[2] + 1) + lost[3:])
            lost = scores[person.user_id]
            # Standing up: the bot leaves the room.
            person.link.send_command(m.MAIN_USER, m.SUB_STAND_UP, b'')
            person.until(lambda p: p.kind == 'command' and (p.main, p.sub) == (m.MAIN_USER, m.SUB_USER_LEAVE)
                         and struct.unpack('<I', p.payload)[0] == bot_id)
            self.assertEqual(set(person.users), before)
        person.close()

    def test_with_the_bots_off_nobody_joins(self):
        self.assertEqual(self.control('autobot'), 'OK on')
        self.assertEqual(self.control('autobot off'), 'OK off')
        person = Person(self.port, demo_accounts.DEMO_ACCOUNTS[1])
        person.sit(8, 0)
        person.until(person.status_of(person.user_id))
        # The next thing the room hears of is a second person's log-on, not a bot.
        second = Person(self.port, demo_accounts.DEMO_ACCOUNTS[0])
        enter = person.until(lambda p: p.kind == 'command' and (p.main, p.sub) == (m.MAIN_USER, m.SUB_USER_ENTER))
        self.assertEqual(struct.unpack_from('<I', enter.payload, 2)[0], second.user_id)
        person.close()
        second.close()


if __name__ == '__main__':
    unittest.main()
