#!/usr/bin/python3
"""A test game-room server: speaks the game-room protocol from the server's side over the link's
framing and scrambling (tools/pylib/zblink.py), for the room's tests, its benchmark and the demo.

    room_server.py [--host 127.0.0.1] [--port 0] [--users 500] [--tables 200] [--chairs 2]
                   [--kind 11] [--verify 0|1|2] [--seat-allocation] [--seat-by-server] [--password-mode]
                   [--autobot] [--no-bank] [--own-club] [--own-glory] [--props]
                   [--hold success|data|finish ...] [--log FILE]

It prints "PORT <room port> CONTROL <control port>" on its first line once it listens, then serves
until it is killed, its standard input closes, or the control connection says "quit".

Log-on: user id 20001 ("alice") with the password "secret" (main 150 sub 2) or the token
"TOKEN-20001" (sub 3), the same for 20002 ("bob"), or a demo account of tools/pylib/demo_accounts.py
with its password or "TOKEN-<id>"; anything else is refused with a closing system message. With
--verify 1 (or 2) the server first asks a verification code (152/77, or 152/97 with the key 0x5EED)
and goes on when the reply is "8888". It then sends the log-on success, the room information, the
score columns, the column captions, the list columns, the room mode and the three room flags, every
user (the logged-on user among them; a person may chat and lives in 江苏 南京), the state of every
table, and the log-on finish; the rooms already there are told the new user. With --hold success
(--hold data, --hold finish, or several) the log-on waits before its success (the room data, its
finish) until the control port says "release"; with --own-glory the logged-on user has a glory
item. A seat search left to the server (152/66) is answered with the seat asked for, or the next
free one (152/67). With
--seat-allocation the server chooses the seat of a sit-down: the first empty table, where the other
chairs get placeholder players (user ids 1 and up, told to that room only). A user whose
connection closes leaves every room.

The users are deterministic: user i (0-based) has id 30001 + i, index i + 1, index high 0x5A00 + i
% 256, name "玩家<i>", a score buffer in the room's columns (score i * 7 - 100, wins i, losses i / 2,
draws i % 3, flees i % 5), a signature, area texts, an avatar file name and, for every seventh user,
the glory item. A player's game data with a sub-command of the
frame's own (129 to 160) is not relayed: those come from the server only. A player who stands up
or goes ends the game of his table: the others there sit again and every room is told the table's
new status. The first 2 * min(tables / 2, users / 4) users sit in pairs at tables 0, 1, ...:
chair 0 and chair 1, the pairs at even tables playing.

Seats: sit-down (152/50), look-on (152/51) and stand-up (152/52), and the older family's ready {4}
and stand-up {3}, change the user's status, which goes to every room. When every chair of a table
holds a ready user the game starts: the players become playing and every room at the table gets the
frame's game start {255, 131}. An invitation (152/53 {user key}) reaches the invited user's room as
152/20 {the inviter's user id} when he is logged on. Game data {sub; data} (short 3) from a player
goes to the others at the table as {chair, sub, data}; a frame's table chat (short 7) and
chat-channel data (short 31) go unchanged to the other frames of its table; a result {2, winner}
from a player ends the game with {255, 135, winner}, every room hears the players' scores the
result moved (user score 152/4: 10 points and a win or a loss, a draw for both), and the players
sit again. A bot ("bot TABLE CHAIR") plays the sample game's noughts and crosses at a chair and is
always ready. Chat channel data (short 30) from a person goes to every other person, or, when its
target (u32 at 8) is a user index and not 0xFFFF, to that user's connection only; the record's
sender (u32 at 4) is set to the sender's own index. With --autobot (or "autobot on") a bot sits
down in every free chair of a table a person sits down at, and leaves when no person is left
there: one person plays alone.
Voice calls (152/69 to 73) go through the broker of tools/room_server/room_voip.py, which hands
out the voice accounts of the test SIP proxy (tools/sip_server).

With --props every user has a bag of props: the prop list after the log-on, and the uses, buys and
gifts of main 154 with the effects they send (tools/room_server/room_props.py).

A player search (152/22 or 152/74) by game ID or name is answered with the user found and this room
as his room row (tools/room_server/room_find.py).

The control port takes one command a line in GBK and answers one line ("OK ..." or "ERR ..."); commands
act on the newest logged-on room connection:
  send MAIN SUB HEX       a command packet with that payload
  short CMD HEX           a short packet
  raw HEX                 bytes as they are (garbage)
  badcheck MAIN SUB HEX   a command packet whose check byte is wrong
  close                   close the room connection
  system KIND             one system message of a kind: message, actionbox, timed, web, dialog,
                          dialogyesno (the dialog asking Yes or No), roombox (three buttons),
                          question, msgbox, update, notice1, notice2, notice3, notice4,
                          admincheck, admintext, usertext, rights, chat, mobile, mailnotice, and
                          messagechat (a chat line), closing (a box with the close flag),
                          timedclose, msgboxclose (byte 169 = 1), roomboxclose (the same with
                          the countdown), msgboxkind (a button of action
                          11), actionboxclose (an action box with the close flag), notice1empty,
                          adminfail, verify, verify2 (a code to type at any time; its reply is
                          only counted)
  box KIND                one server box asking the player: three, plain, countdown, propquestion,
                          mailnotice (tools/room_server/room_boxes.py)
  enter ID NAME [club]    a new user enters (every room is told); "club": a member of the club
  leave ID                the user leaves
  move ID TABLE CHAIR STATUS   the user's status changes
  score ID HEX            the user's score bytes
  bot TABLE CHAIR         a bot sits there
  bank guarded|unguarded  whether the safe box has its hint question (tools/room_server/room_bank.py)
  props USER_ID           the account's props with --props ("OK prop:count ...")
  mails USER_ID           the account's mails (tools/room_server/room_mail.py)
  sendmail USER_ID COUNT [PROP COINS]   system mails into the account
  autobot [on|off]        whether bots join a person who sits down ("OK on" or "OK off")
  echo on|off             game data also comes back to the player who sent it, and a connection
                          not logged on gets its game data packets back (the relay benchmark)
  refuse CODE [lookon]    the next sit request (with "lookon": the next look-on request) is
                          refused with that code (as the server's own refusals: 0x4020C00 a flee
                          rate too high, ...); a sit is answered with old user type 2, a look-on
                          with type 8
  release STAGE           the log-on held back before that part (--hold) goes on to the next part
                          it holds ("ERR ..." while it is not held there yet)
  received MAIN/SUB       how many packets with that command the newest room sent ("short/CMD":
                          short packets); "OK <count> <hex of the last payload>"
  quit                    stop the server

--log FILE: every packet a room connection sends ("conn N MAIN/SUB LENGTH HEX", log-on payloads
left out), "conn N closed", and the games ("game T start", "game T move CHAIR CELL", "game T end
WINNER").

--write-seeds DIR: no server; writes the records the server sends into DIR/room_users,
DIR/room_tables, DIR/room_system and DIR/room_old, one file each, as the fuzz targets read them: a
command packet as its four command bytes (main, sub, flag, zero) and the payload, a short packet as
its command byte and the payload.
"""

import argparse
import os
import socket
import struct
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pylib'))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import demo_accounts  # noqa: E402
import room_bank  # noqa: E402
import room_mail  # noqa: E402
import room_boxes  # noqa: E402
import room_find  # noqa: E402
import room_props  # noqa: E402
import room_voip  # noqa: E402
import room_messages as m  # noqa: E402
import room_table_talk  # noqa: E402
import zblink  # noqa: E402

OWN_ID = 20001
OWN_NAME = 'alice'
PASSWORD = 'secret'
TOKEN = 'TOKEN-20001'
# user id: (name, password, token)
ACCOUNTS = {OWN_ID: (OWN_NAME, PASSWORD, TOKEN), 20002: ('bob', PASSWORD, 'TOKEN-20002')}
ACCOUNTS.update({a['user_id']: (a['name'], demo_accounts.DEMO_PASSWORD, 'TOKEN-%d' % a['user_id'])
                 for a in demo_accounts.DEMO_ACCOUNTS})
VERIFY_ANSWER = '8888'
VERIFY_KEY = 0x5EED
BOT_ID_FIRST = 90001
PLACEHOLDER_ROWS = 30
# The placeholder players of a seat-allocation table have user ids below 6 and indexes from here on.
PLACEHOLDER_INDEX = 1800

# What a game won or lost moves the score by.
GAME_POINTS = 10
SCORE_COLUMNS = [(4, 0, '积分'), (4, 1, '胜局'), (4, 2, '输局'), (4, 3, '和局'), (4, 4, '逃跑')]
CAPTIONS = [(0, '用户名'), (1, '积分'), (2, '等级'), (35, '备注'), (79, '其它')]
# (column type, width, caption) of the user lists' text columns.
LIST_COLUMNS = [(3, 96, '用户名'), (8, 56, '积分'), (6, 56, '等级'), (9, 40, '桌号'), (17, 56, '胜率'),
                (12, 44, '胜局'), (13, 44, '输局'), (0, 60, '游戏ID'), (28, 50, '省份'), (27, 50, '城市'),
                (19, 40, '延时'), (4, 120, '个性签名')]

# The club of every eleventh user (and, with --own-club, of the logged-on one).
CLUB_ID = 7
CLUB_NAME = '俱乐部'
# The own user's age and member class, sent as the bytes of his items 31 and 42.
OWN_AGE = 27
OWN_MEMBER_CLASS = 3
# With --own-glory the own user's glory item 40: score, glory id, level, value, step, need, show face.
OWN_GLORY = (640, 4, 2, 3 << 16 | 4, 100, 60, 1)

SYSTEM_TEXT = '系统维护通知：今晚十点停机。'

# The lines of noughts and crosses, as the sample game plays it.
LINES = [(0, 1, 2), (3, 4, 5), (6, 7, 8), (0, 3, 6), (1, 4, 7), (2, 5, 8), (0, 4, 8), (2, 4, 6)]


# The pictures of the face component: normal faces 0 to 23 and member faces 100 to 107.
NORMAL_FACES = 24
MEMBER_FACES = 8
FIRST_MEMBER_FACE = 100


def face_of(index):
    """A face the component has, the normal ones and the member ones in turn by the user index."""
    n = index % (NORMAL_FACES + MEMBER_FACES)
    return n if n < NORMAL_FACES else FIRST_MEMBER_FACE + n - NORMAL_FACES


class User:
    def __init__(self, user_id, index, index_high, name, table=m.NO_TABLE, chair=m.NO_CHAIR, status=m.US_FREE,
                 score=b'', items=b'', rights=0, club_id=0, club=''):
        self.user_id, self.index, self.index_high, self.name = user_id, index, index_high, name
        self.table, self.chair, self.status = table, chair, status
        self.score, self.items, self.rights, self.club_id, self.club = score, items, rights, club_id, club
        self.delay = 10
        self.bot = False

    @property
    def face(self):
        return face_of(self.index)

    def enter_record(self):
        return m.user_enter(self.user_id, self.index, self.index_high, self.name, self.table, self.chair,
                            self.status, face=self.face, delay=self.delay, club_id=self.club_id,
                            rights=self.rights, club=self.club, score=self.score, items=self.items)

    def status_record(self):
        return m.user_status(self.user_id, self.status, self.delay, self.table, self.chair)


def score_bytes(score, win, lose, draw, flee):
    return struct.pack('<iiiii', score, win, lose, draw, flee)


def chosen_move(cells, chair):
    """The sample game's move: complete a line, block one, else centre, corners, edges."""
    for who in (chair, 1 - chair):
        for line in LINES:
            marks = [cells[c] for c in line]
            if marks.count(who) == 2 and marks.count(None) == 1:
                return line[marks.index(None)]
    for cell in (4, 0, 2, 6, 8, 1, 3, 5, 7):
        if cells[cell] is None:
            return cell
    return -1


def finished(cells):
    won = any(cells[a] is not None and cells[a] == cells[b] == cells[c] for a, b, c in LINES)
    return won or all(c is not None for c in cells)


class Room:
    """What every connection shares: the users, the tables and the logged-on connections."""

    def __init__(self, options):
        self.options = options
        self.lock = threading.RLock()
        self.users = {}
        self.tables = [dict(locked=False, playing=False, cells=[None] * 9) for _ in range(options.tables)]
        self.connections = []
        self.next_conn = 0
        self.next_bot = BOT_ID_FIRST
        self.autobot = options.autobot
        self.held = None  # (connection, stage) of the log-on that waits for "release" (--hold)
        self.refusals = {}  # by request (sit-down, look-on): the code the next one is refused with
        self.echo = False  # game data also goes back to its sender (the relay benchmark)
        self.bank = room_bank.Bank()
        self.mail = room_mail.MailService({uid: a[0] for uid, a in ACCOUNTS.items()}, self.bank)
        self.voip = room_voip.Voip(self)
        self.props = room_props.Props(self) if options.props else None
        self.log_file = open(options.log, 'a', encoding='utf-8') if options.log else None
        pairs = min(options.tables // 2, options.users // 4)
        for i in range(options.users):
            table, chair, status = m.NO_TABLE, m.NO_CHAIR, m.US_FREE
            if i < 2 * pairs:
                table, chair = i // 2, i % 2
                status = m.US_PLAYING if table % 2 == 0 else m.US_SIT
            items = (m.text_item(4, '签名%d' % i) + m.text_item(29, '华东') + m.text_item(28, '江苏') +
                     m.text_item(27, '南京') + m.text_item(30, 'face%d.png' % i))
            if i % 7 == 0:
                items += m.glory_item(i * 3, 1 + i % 5, i % 4, (i % 100) << 16 | (1 + i % 5), 100, 50, 1)
            user = User(30001 + i, i + 1, 0x5A00 + i % 256, '玩家%d' % i, table, chair, status,
                        score_bytes(i * 7 - 100, i, i // 2, i % 3, i % 5), items, rights=512 if i == 3 else 0,
                        club_id=CLUB_ID if i % 11 == 0 else 0, club=CLUB_NAME if i % 11 == 0 else '')
            self.users[user.user_id] = user
        for t in range(pairs):
            self.tables[t]['playing'] = t % 2 == 0

    def log(self, line):
        if self.log_file:
            with self.lock:
                self.log_file.write(line + '\n')
                self.log_file.flush()

    def newest(self):
        with self.lock:
            return self.connections[-1] if self.connections else None

    def broadcast(self, main, sub, payload, skip=None):
        with self.lock:
            targets = [c for c in self.connections if c is not skip]
        for conn in targets:
            conn.send(main, sub, payload)

    def relay_chat(self, sender, record):
        """A chat line's channel data goes to everybody else, or to its target only. The record
        names its sender (u32 at 4) and target (u32 at 8, 0xFFFF everybody); the sender is the
        connection's own user whatever the record says."""
        if len(record) < 16:
            return
        data = bytearray(record)
        struct.pack_into('<I', data, 4, sender.user.index)
        target = struct.unpack_from('<I', data, 8)[0] & 0xFFFF
        with self.lock:
            peers = [c for c in self.connections if c is not sender and c.user is not None]
        for conn in peers:
            if target == m.CHAT_EVERYBODY or conn.user.index == target:
                conn.send_short(m.OLD_CHAT_CHANNEL, bytes(data))
        self.log('chat %d %d %d' % (sender.user.user_id, target, len(record)))

    def at_table(self, table):
        with self.lock:
            return [c for c in self.connections if c.user is not None and c.user.table == table]

    def relay_to_table(self, user, command, payload):
        """A frame's table chat or chat-channel data goes unchanged to the other frames of its table."""
        if user.table == m.NO_TABLE:
            return
        for conn in self.at_table(user.table):
            if conn is not user.conn:
                conn.send_short(command, payload)

    def send_table(self, table, payload, skip=None):
        for conn in self.at_table(table):
            if conn is not skip:
                conn.send_short(m.OLD_GAME_DATA, payload)

    def set_status(self, user, status, table=None, chair=None):
        with self.lock:
            user.status = status
            if table is not None:
                user.table, user.chair = table, chair
        self.broadcast(m.MAIN_USER, m.SUB_USER_STATUS, user.status_record())

    def seated(self, table):
        with self.lock:
            return {u.chair: u for u in self.users.values()
                    if u.table == table and u.status in (m.US_SIT, m.US_READY, m.US_PLAYING, m.US_OFFLINE)}

    def try_start(self, table):
        chairs = self.seated(table)
        if len(chairs) < self.options.chairs or any(u.status != m.US_READY for u in chairs.values()):
            return
        state = self.tables[table]
        state['cells'] = [None] * 9
        state['playing'] = True
        for user in chairs.values():
            self.set_status(user, m.US_PLAYING)
        self.broadcast(m.MAIN_TABLE, m.SUB_TABLE_STATUS, m.table_status(table, state['locked'], True))
        self.log_game(table, 'start')
        self.send_table(table, bytes([255, m.FRAME_GAME_START]))
        self.bot_moves(table)

    def log_game(self, table, event):
        """The game's course in the log, as the demo's road follows it: "game T start", "game T move
        CHAIR CELL", "game T end WINNER" (255: a draw), "game T score USER SCORE" (the new score)."""
        self.log('game %d %s' % (table, event))

    def end_game(self, table, winner):
        state = self.tables[table]
        if not state['playing']:
            return
        state['playing'] = False
        self.log_game(table, 'end %d' % winner)
        self.send_table(table, bytes([255, m.FRAME_GAME_END, winner]))
        self.score_game(table, winner)
        for user in self.seated(table).values():
            self.set_status(user, m.US_SIT)
        self.broadcast(m.MAIN_TABLE, m.SUB_TABLE_STATUS, m.table_status(table, state['locked'], False))
        for user in self.seated(table).values():
            if user.bot:
                self.set_status(user, m.US_READY)

    def score_game(self, table, winner):
        """The result moves the players' scores, as a game server's do: the winner gains GAME_POINTS
        and a win, the loser gives them up and counts a loss, a draw counts for both; the room hears
        every player's new score."""
        for user in self.seated(table).values():
            with self.lock:
                score, win, lose, draw, flee = struct.unpack_from('<iiiii', user.score.ljust(20, b'\0'))
                if winner == 255:
                    draw += 1
                elif user.chair == winner:
                    score, win = score + GAME_POINTS, win + 1
                else:
                    score, lose = score - GAME_POINTS, lose + 1
                user.score = score_bytes(score, win, lose, draw, flee) + user.score[20:]
            self.log_game(table, 'score %d %d' % (user.user_id, score))
            self.broadcast(m.MAIN_USER, m.SUB_USER_SCORE, m.user_score(user.user_id, user.score))

    def game_data(self, user, sub, data):
        table = user.table
        if table == m.NO_TABLE or table >= len(self.tables) or user.status != m.US_PLAYING:
            return
        if sub in m.FRAME_SERVER_SUBS:
            # A frame's own sub-commands come from the server alone: a player's are not relayed.
            self.log('conn %d refused sub %d' % (user.conn.number, sub))
            return
        state = self.tables[table]
        if sub == 1 and len(data) == 1 and data[0] < 9 and state['cells'][data[0]] is None:
            state['cells'][data[0]] = user.chair
            self.log_game(table, 'move %d %d' % (user.chair, data[0]))
        self.send_table(table, bytes([user.chair, sub]) + bytes(data), skip=None if self.echo else user.conn)
        if sub == 2 and len(data) >= 1:
            self.end_game(table, data[0])
        elif sub == 1:
            self.bot_moves(table)

    def bot_moves(self, table):
        state = self.tables[table]
        cells = state['cells']
        if not state['playing'] or finished(cells):
            return
        turn = 0 if cells.count(0) == cells.count(1) else 1
        bot = self.seated(table).get(turn)
        if bot is None or not bot.bot:
            return
        cell = chosen_move(cells, turn)
        cells[cell] = turn
        self.log_game(table, 'move %d %d' % (turn, cell))
        self.send_table(table, bytes([turn, 1, cell]))

    def add_bot(self, table, chair):
        with self.lock:
            user_id = self.next_bot
            self.next_bot += 1
            # Frames take user indexes below 2000 only.
            bot = User(user_id, 1500 + user_id - BOT_ID_FIRST, 0x7B00, '机器人%d' % (user_id - BOT_ID_FIRST + 1), table,
                       chair, m.US_READY, score_bytes(500, 10, 3, 1, 0))
            bot.bot = True
            bot.conn = None
            self.users[user_id] = bot
        self.broadcast(m.MAIN_USER, m.SUB_USER_ENTER, bot.enter_record())
        self.try_start(table)
        return bot

    def bots_join(self, table):
        """With autobot on, bots take the free chairs beside the person who sat down."""
        if not self.autobot:
            return
        seated = self.seated(table)
        for chair in range(self.options.chairs):
            if chair not in seated:
                self.add_bot(table, chair)

    def bots_leave(self, table):
        """The bots of a table without a person leave the room."""
        seated = self.seated(table).values()
        if any(not user.bot for user in seated):
            return
        for bot in seated:
            with self.lock:
                self.users.pop(bot.user_id, None)
            self.broadcast(m.MAIN_USER, m.SUB_USER_LEAVE, struct.pack('<I', bot.user_id))


class Connection:
    def __init__(self, room, link):
        self.room = room
        self.link = link
        self.user = None
        self.user_id = None  # set by an accepted log-on
        self.send_lock = threading.Lock()
        self.received = {}
        with room.lock:
            room.next_conn += 1
            self.number = room.next_conn

    def send(self, main, sub, payload=b''):
        with self.send_lock:
            try:
                self.link.send_command(main, sub, payload)
            except OSError:
                pass

    def send_short(self, command, payload=b''):
        with self.send_lock:
            try:
                self.link.send_short(command, payload)
            except OSError:
                pass

    def send_raw(self, data):
        with self.send_lock:
            self.link.send_raw(data)

    def close(self):
        try:
            self.link.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    def serve(self):
        try:
            while True:
                try:
                    packet = self.link.recv_packet(timeout=3600)
                except (zblink.CheckDataError, zblink.CommandTooShort):
                    continue
                self.note(packet)
                self.handle(packet)
        except (zblink.LinkError, OSError, TimeoutError):
            pass
        finally:
            with self.room.lock:
                if self in self.room.connections:
                    self.room.connections.remove(self)
                gone = self.user is not None and self.room.users.get(self.user.user_id) is self.user
                if gone:
                    del self.room.users[self.user.user_id]
            self.room.log('conn %d closed' % self.number)
            if gone:
                self.leave_tables()
                self.room.broadcast(m.MAIN_USER, m.SUB_USER_LEAVE, struct.pack('<I', self.user.user_id))

    def note(self, packet):
        key = 'short/%d' % packet.command if packet.kind == 'short' else '%d/%d' % (packet.main, packet.sub)
        with self.room.lock:
            count, _ = self.received.get(key, (0, b''))
            self.received[key] = (count + 1, packet.payload)
        # The log-on records, the verification answers and the safe box's hint answer carry secrets:
        # their payloads are not written.
        secret = packet.kind == 'command' and (packet.main == m.MAIN_LOGON or (
            packet.main == m.MAIN_USER and packet.sub in (m.SUB_VERIFY_CODE_REPLY, m.SUB_VERIFY_CODE2_REPLY,
                                                   room_bank.SUB_SAFEBOX_OPERATE)))
        shown = '-' if secret else packet.payload.hex()
        self.room.log('conn %d %s %d %s' % (self.number, key, len(packet.payload), shown))

    def handle(self, packet):
        if packet.kind == 'short':
            self.handle_short(packet.command, packet.payload)
            return
        main, sub, payload = packet.main, packet.sub, packet.payload
        if main == m.MAIN_LOGON and sub in (m.SUB_LOGON_ACCOUNT, m.SUB_LOGON_TOKEN):
            self.logon(sub, payload)
        elif main == m.MAIN_USER and sub in (m.SUB_VERIFY_CODE_REPLY, m.SUB_VERIFY_CODE2_REPLY):
            self.verified(sub, payload)
        elif self.user is None:
            return
        elif main == m.MAIN_USER and sub in (m.SUB_SIT_DOWN, m.SUB_LOOK_ON):
            self.sit(sub, payload)
        elif main == m.MAIN_USER and sub == m.SUB_STAND_UP:
            self.stand_up()
        elif main == m.MAIN_USER and sub == m.SUB_SEAT_REQUEST and len(payload) == 4:
            self.propose_seat(*struct.unpack('<HBx', payload))
        elif main == m.MAIN_USER and sub == m.SUB_INVITE_USER:
            self.invite(payload)
        elif main == m.MAIN_USER and sub in room_bank.REQUESTS:
            self.room.bank.handle(self, sub, payload)
        elif main == m.MAIN_USER and sub in room_mail.REQUESTS:
            self.room.mail.handle(self, sub, payload)
        elif main == m.MAIN_USER and sub in room_find.REQUESTS:
            room_find.handle(self, payload)
        elif main == m.MAIN_USER and sub == room_table_talk.SUB_MSG_BOARD_POST:
            room_table_talk.post_board(self.room, self.user, payload)
        elif main == m.MAIN_USER and sub in room_voip.REQUESTS:
            self.room.voip.handle(self, sub, payload)
        elif main == m.MAIN_PROP and sub in room_props.REQUESTS and self.room.props is not None:
            self.room.props.handle(self, sub, payload)

    def logon(self, sub, payload):
        fields = m.parse_logon(sub, payload)
        account = ACCOUNTS.get(fields['user_id']) if fields is not None else None
        accepted = account is not None and (fields.get('secret') == account[1] or fields.get('token') == account[2])
        if not accepted:
            self.send(m.MAIN_SYSTEM, m.SUB_SYS_MESSAGE, m.sys_message('用户名或密码错误，请重新登录！', 2, close=1))
            self.close()
            return
        self.user_id = fields['user_id']
        if self.room.options.verify:
            self.pending_key = VERIFY_KEY if self.room.options.verify == 2 else None
            sub = m.SUB_VERIFY_CODE if self.pending_key is None else m.SUB_VERIFY_CODE2
            self.send(m.MAIN_USER, sub, m.verify_code('89504E47' * 8, self.pending_key))
            return
        self.enter_room()

    def verified(self, sub, payload):
        # A reply is 16 bytes (152/78) or 20 (152/98); one for a code asked in the room is only counted.
        if self.user_id is None or self.user is not None:
            return
        size_ok = len(payload) == (16 if sub == m.SUB_VERIFY_CODE_REPLY else 20)
        code = m.text_str(payload[:16])
        key_ok = size_ok and (sub == m.SUB_VERIFY_CODE_REPLY or struct.unpack_from('<I', payload, 16)[0] == VERIFY_KEY)
        if code != VERIFY_ANSWER or not key_ok:
            self.send(m.MAIN_SYSTEM, m.SUB_SYS_MESSAGE, m.sys_message('验证码错误！', 2, close=1))
            self.close()
            return
        self.enter_room()

    def enter_room(self):
        """The log-on accepted: its success, the room's data and its finish, each sent at once unless
        the server holds back before it (--hold success, data or finish) until it is told "release"."""
        self.pending = [('success', self.logon_success), ('data', self.room_data), ('finish', self.logon_finish)]
        self.go_on()

    def go_on(self, released=False):
        while self.pending:
            stage, send = self.pending[0]
            if stage in (self.room.options.hold or ()) and not released:
                with self.room.lock:
                    self.room.held = (self, stage)
                return
            released = False
            self.pending.pop(0)
            send()

    def logon_success(self):
        self.send(m.MAIN_LOGON, m.SUB_LOGON_SUCCESS, struct.pack('<I', self.user_id))

    def room_data(self):
        room = self.room
        options = room.options
        user_id = self.user_id
        self.send(m.MAIN_CONFIG, m.SUB_ROOM_INFO,
                  m.room_info(options.kind, 1, options.tables, options.chairs, b'\x01\x02\x03'))
        self.send(m.MAIN_CONFIG, m.SUB_SCORE_COLUMNS, b''.join(m.score_column(*c) for c in SCORE_COLUMNS))
        self.send(m.MAIN_CONFIG, m.SUB_COLUMN_CAPTIONS, b''.join(m.column_caption(*c) for c in CAPTIONS))
        self.send(m.MAIN_CONFIG, m.SUB_LIST_COLUMNS, b''.join(m.list_column(*c) for c in LIST_COLUMNS))
        self.send(m.MAIN_CONFIG, m.SUB_ROOM_MODE, bytes([1 if options.seat_allocation else 0, 0]))
        self.send(m.MAIN_CONFIG, m.SUB_BANK_FLAG, b'\x00' if options.no_bank else b'\x01')
        self.send(m.MAIN_CONFIG, m.SUB_SEAT_BY_SERVER, b'\x01' if options.seat_by_server else b'\x00')
        self.send(m.MAIN_CONFIG, m.SUB_PASSWORD_MODE, b'\x01' if options.password_mode else b'\x00')
        with room.lock:
            own = room.users.get(user_id)
            if own is None:
                index = options.users + 1 + sorted(ACCOUNTS).index(user_id)
                # A person may chat (rights bit 2) and lives where the room's users live.
                items = (m.text_item(4, '我的签名') + m.text_item(29, '华东') + m.text_item(28, '江苏') +
                         m.text_item(27, '南京') + m.item(31, [OWN_AGE]) + m.item(42, [OWN_MEMBER_CLASS]))
                if options.own_glory:
                    items += m.glory_item(*OWN_GLORY)
                own = User(user_id, index, 0x6100, ACCOUNTS[user_id][0], score=score_bytes(1234, 40, 20, 5, 1),
                           items=items, rights=0x2, club_id=CLUB_ID if options.own_club else 0,
                           club=CLUB_NAME if options.own_club else '')
                room.users[user_id] = own
            own.conn = self
            self.user = own
            others = [c for c in room.connections]
            room.connections.append(self)
            users = list(room.users.values())
        for user in users:
            self.send(m.MAIN_USER, m.SUB_USER_ENTER, user.enter_record())
        for conn in others:
            conn.send(m.MAIN_USER, m.SUB_USER_ENTER, own.enter_record())
        for t, state in enumerate(room.tables):
            self.send(m.MAIN_TABLE, m.SUB_TABLE_STATUS, m.table_status(t, state['locked'], state['playing']))
        if options.seat_allocation:
            # {WORD tables; WORD rows}: the placeholder players of the tables and of the user list.
            self.send(m.MAIN_TABLE, m.SUB_PLACEHOLDER_USERS, struct.pack('<HH', options.tables, PLACEHOLDER_ROWS))

    def logon_finish(self):
        self.send(m.MAIN_LOGON, m.SUB_LOGON_FINISH, struct.pack('<H', 0xFFFF))
        if self.room.props is not None:
            self.room.props.logged_on(self)

    def free_seat(self, first_table, first_chair):
        """The first free chair from that seat on, the tables counted round; None when all are taken."""
        tables = len(self.room.tables)
        for step in range(tables):
            table = (first_table + step) % tables
            seated = self.room.seated(table)
            for chair in range(first_chair if step == 0 else 0, self.room.options.chairs):
                if chair not in seated:
                    return table, chair
        return None

    def propose_seat(self, table, chair):
        """A seat search the room leaves to the server (152/66): the seat asked for when it is free,
        else the next free one, as 152/67 {WORD table; BYTE chair; BYTE found}."""
        seat = None
        if table < len(self.room.tables) and chair < self.room.options.chairs:
            seat = self.free_seat(table, chair)
        found = seat is not None
        table, chair = seat if found else (m.NO_TABLE, m.NO_CHAIR)
        self.send(m.MAIN_USER, m.SUB_SEAT_PROPOSAL, struct.pack('<HBB', table, chair, 1 if found else 0))

    def place_by_server(self):
        """A seat-allocation room: the server picks the table, the first with every chair free, and
        the other chairs get the table's placeholder players (user ids 1 to chairs - 1, their own
        indexes; the room takes them away again when the player stands up)."""
        seat = next(((t, 0) for t in range(len(self.room.tables)) if not self.room.seated(t)), None)
        if seat is None:
            self.send_short(m.OLD_USER, bytes([m.USER_SIT_RESULT]) + struct.pack('<I', 1))
            return
        table = seat[0]
        for chair in range(1, self.room.options.chairs):
            placeholder = User(chair, PLACEHOLDER_INDEX + chair, 0x7C00, '游戏玩家', table, chair, m.US_READY,
                               score_bytes(0, 0, 0, 0, 0))
            placeholder.conn = None
            self.send(m.MAIN_USER, m.SUB_USER_ENTER, placeholder.enter_record())
        self.room.set_status(self.user, m.US_SIT, table, 0)

    def sit(self, sub, payload):
        if self.room.options.seat_allocation and sub == m.SUB_SIT_DOWN and m.parse_sit(payload) is not None:
            self.place_by_server()
            return
        fields = m.parse_sit(payload)
        # Each request has its own answer: {type; DWORD code}.
        answer = m.USER_LOOKON_RESULT if sub == m.SUB_LOOK_ON else m.USER_SIT_RESULT
        if fields is None or fields['table'] >= len(self.room.tables) or fields['chair'] >= self.room.options.chairs:
            self.send_short(m.OLD_USER, bytes([answer]) + struct.pack('<I', 1))
            return
        table, chair = fields['table'], fields['chair']
        refusal = self.room.refusals.pop(sub, None)
        if refusal is not None:
            self.send_short(m.OLD_USER, bytes([answer]) + struct.pack('<I', refusal))
            return
        if sub == m.SUB_LOOK_ON:
            self.room.set_status(self.user, m.US_LOOKON, table, chair)
            return
        occupant = self.room.seated(table).get(chair)
        if occupant is not None and occupant is not self.user:
            self.send_short(m.OLD_USER, bytes([m.USER_SIT_RESULT]) + struct.pack('<I', 2))
            return
        self.room.set_status(self.user, m.US_SIT, table, chair)
        self.room.bots_join(table)

    def invite(self, payload):
        """An invitation {user key} goes to the invited user's room as {inviter's user id}."""
        if len(payload) < 4:
            return
        key = struct.unpack_from('<I', payload)[0]
        with self.room.lock:
            invited = next((u for u in self.room.users.values() if u.index | u.index_high << 16 == key), None)
        conn = getattr(invited, 'conn', None)
        if conn is not None:
            conn.send(m.MAIN_USER, m.SUB_INVITE, struct.pack('<I', self.user.user_id))

    def leave_tables(self, table=None):
        """The game at the user's table (or the one he left) ends; its bots leave when he was the
        last person there."""
        table = self.user.table if table is None else table
        if table == m.NO_TABLE or table >= len(self.room.tables):
            return
        state = self.room.tables[table]
        if state['playing']:
            # The game ends with him: the others sit again, and every room sees the table free.
            state['playing'] = False
            for user in self.room.seated(table).values():
                if user.status == m.US_PLAYING:
                    self.room.set_status(user, m.US_SIT)
            self.room.broadcast(m.MAIN_TABLE, m.SUB_TABLE_STATUS, m.table_status(table, state['locked'], False))
        self.room.bots_leave(table)

    def stand_up(self):
        table = self.user.table
        self.room.set_status(self.user, m.US_FREE, m.NO_TABLE, m.NO_CHAIR)
        self.leave_tables(table)

    def handle_short(self, command, payload):
        if self.user is None and self.room.echo and command == m.OLD_GAME_DATA:
            # The relay benchmark's link alone: the same server, no room behind the link.
            self.send_short(command, payload)
            return
        if self.user is None or not payload:
            return
        if command == m.OLD_NET_CHECK:
            room_table_talk.net_check(self, payload)
            return
        if command == m.OLD_USER:
            if payload[0] == m.USER_READY and self.user.status == m.US_SIT:
                self.room.set_status(self.user, m.US_READY)
                self.room.try_start(self.user.table)
            elif payload[0] == m.USER_STAND_UP:
                self.stand_up()
        elif command == m.OLD_GAME_DATA:
            self.room.game_data(self.user, payload[0], payload[1:])
        elif command == m.OLD_CHAT_CHANNEL:
            self.room.relay_chat(self, payload)
        elif command in (m.OLD_TABLE_CHAT, m.OLD_FRAME_CHANNEL):
            self.room.relay_to_table(self.user, command, payload)


SYSTEM_KINDS = {
    'message': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_MESSAGE, m.sys_message(SYSTEM_TEXT, 7)),
    'actionbox': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_ACTION_BOX,
                          m.action_box(SYSTEM_TEXT, 0x24, [(6, 1, 'http://127.0.0.1/a.htm'),
                                                           (7, 2, 'http://127.0.0.1/b.htm')])),
    'timed': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_TIMED_MESSAGE, m.timed_message(SYSTEM_TEXT, 5, 3)),
    'web': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_WEB, m.web_open('http://127.0.0.1/web.htm', 3, 0, 400, 300)),
    'dialog': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_DIALOG, m.sys_dialog(SYSTEM_TEXT, 0)),
    'dialogyesno': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_DIALOG, m.sys_dialog(SYSTEM_TEXT, 1)),
    'roombox': lambda: (m.MAIN_SYSTEM, m.SUB_ROOM_MSGBOX_EX,
                        m.message_box(1, 2, '提示', SYSTEM_TEXT, [('确定', 1, ''), ('查看', 2, 'http://127.0.0.1/'),
                                                                ('帮助', 1, '')],
                                      countdown=15)),
    'question': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_QUESTION, m.question(11, 12, '是否继续？')),
    'msgbox': lambda: (m.MAIN_SYSTEM, m.SUB_MSGBOX, m.message_box(3, 4, '提示', SYSTEM_TEXT, [('关闭', 11, '')])),
    'update': lambda: (m.MAIN_UPDATE, m.SUB_UPDATE_NOTICE,
                       m.update_notice(1, 2, 0, '新版本', '2012.2.2', 'http://127.0.0.1/update/setup.exe')),
    'notice1': lambda: ('short', m.OLD_NOTICE, b'\x01' + m.gbk('房间公告：欢迎！') + b'\0'),
    'notice2': lambda: ('short', m.OLD_NOTICE, b'\x02' + m.gbk('第二公告')),
    'notice3': lambda: ('short', m.OLD_NOTICE, b'\x03' + m.gbk('<b>聊天</b>文字')),
    'notice4': lambda: ('short', m.OLD_NOTICE, b'\x04' + m.gbk('http://127.0.0.1/notice.htm')),
    'admincheck': lambda: ('short', m.OLD_ADMIN, b'\x02' + struct.pack('<I', 0)),
    'admintext': lambda: ('short', m.OLD_ADMIN, b'\x0a' + m.gbk('管理员消息')),
    'usertext': lambda: ('short', m.OLD_ADMIN, b'\x14' + struct.pack('<HH', 1, 0) + m.gbk('你好')),
    'rights': lambda: ('short', m.OLD_ADMIN, b'\x0c' + struct.pack('<I', 0x60)),
    'chat': lambda: ('short', m.OLD_ROOM_CHAT, m.room_chat(1, 0xFFFF, (255, 0, 0), '<i>大家好</i>')),
    'mobile': lambda: (m.MAIN_TABLE, m.SUB_MOBILE_MESSAGE, struct.pack('<i', 77)),
    'mailnotice': lambda: (m.MAIN_USER, m.SUB_MAIL_NOTICE, struct.pack('<i', 3)),
    # The same records with their other flags and types.
    'messagechat': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_MESSAGE, m.sys_message('系统聊天行', 4)),
    'closing': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_MESSAGE, m.sys_message('房间维护，请稍后再来', 2, close=1)),
    'timedclose': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_TIMED_MESSAGE, m.timed_message('房间即将关闭', 3, 4, close=1)),
    'msgboxclose': lambda: (m.MAIN_SYSTEM, m.SUB_MSGBOX,
                            m.message_box(5, 6, '提示', '房间已关闭', [('确定', 1, '')], modal=1, close=1)),
    'roomboxclose': lambda: (m.MAIN_SYSTEM, m.SUB_ROOM_MSGBOX_EX,
                             m.message_box(9, 10, '提示', '房间已关闭', [('确定', 1, '')], modal=1, close=1,
                                           countdown=10)),
    'msgboxkind': lambda: (m.MAIN_SYSTEM, m.SUB_MSGBOX,
                           m.message_box(7, 8, '提示', '请换一个房间', [('换房间', 11, '')], modal=1)),
    'actionboxclose': lambda: (m.MAIN_SYSTEM, m.SUB_SYS_ACTION_BOX,
                               m.action_box('本房间即将关闭', 0, [(1, 1, 'http://127.0.0.1/closed.htm')], close=1)),
    'notice1empty': lambda: ('short', m.OLD_NOTICE, b'\x01'),
    'adminfail': lambda: ('short', m.OLD_ADMIN, b'\x02' + struct.pack('<I', 1)),
    'verify': lambda: (m.MAIN_USER, m.SUB_VERIFY_CODE, m.verify_code('89504E47' * 8)),
    'verify2': lambda: (m.MAIN_USER, m.SUB_VERIFY_CODE2, m.verify_code('89504E47' * 8, VERIFY_KEY)),
}


class Control:
    def __init__(self, room, server):
        self.room = room
        self.server = server

    def answer(self, line):
        words = line.split()
        if not words:
            return 'ERR empty'
        verb, args = words[0], words[1:]
        if verb == 'quit':
            os._exit(0)
        room = self.room
        if verb == 'enter':
            user_id = int(args[0])
            club = 'club' in args[1:]
            name = ' '.join(a for a in args[1:] if a != 'club')
            user = User(user_id, 40000 + user_id % 10000, 0x4C00, name or '新玩家', score=score_bytes(10, 1, 0, 0, 0),
                        club_id=CLUB_ID if club else 0, club=CLUB_NAME if club else '')
            user.conn = None
            with room.lock:
                room.users[user_id] = user
            room.broadcast(m.MAIN_USER, m.SUB_USER_ENTER, user.enter_record())
            return 'OK'
        if verb == 'leave':
            user_id = int(args[0])
            with room.lock:
                room.users.pop(user_id, None)
            room.broadcast(m.MAIN_USER, m.SUB_USER_LEAVE, struct.pack('<I', user_id))
            return 'OK'
        if verb == 'move':
            user = room.users.get(int(args[0]))
            if user is None:
                return 'ERR no such user'
            room.set_status(user, int(args[3]), int(args[1]), int(args[2]))
            return 'OK'
        if verb == 'score':
            user = room.users.get(int(args[0]))
            if user is None:
                return 'ERR no such user'
            user.score = bytes.fromhex(args[1])
            room.broadcast(m.MAIN_USER, m.SUB_USER_SCORE, m.user_score(user.user_id, user.score))
            return 'OK'
        if verb == 'bot':
            bot = room.add_bot(int(args[0]), int(args[1]))
            return 'OK %d' % bot.user_id
        if verb == 'refuse' and (len(args) == 1 or args[1:] == ['lookon']):
            request = m.SUB_LOOK_ON if args[1:] == ['lookon'] else m.SUB_SIT_DOWN
            room.refusals[request] = int(args[0], 0) & 0xFFFFFFFF
            return 'OK'
        if verb == 'echo' and args in (['on'], ['off']):
            room.echo = args[0] == 'on'
            return 'OK %s' % args[0]
        if verb == 'bank' and args in (['guarded'], ['unguarded']):
            room.bank.guarded = args[0] == 'guarded'
            return 'OK'
        if verb == 'props' and len(args) == 1 and room.props is not None:
            return room.props.control(args)
        if verb in room_mail.CONTROL:
            return room.mail.control(room, verb, args)
        if verb == 'release' and len(args) == 1:
            with room.lock:
                held = room.held
                if held is None or held[1] != args[0]:
                    return 'ERR not held before %s' % args[0]
                room.held = None
            held[0].go_on(released=True)
            return 'OK'
        if verb == 'autobot' and args[:1] in ([], ['on'], ['off']):
            if args:
                room.autobot = args[0] == 'on'
            return 'OK %s' % ('on' if room.autobot else 'off')
        conn = room.newest()
        if conn is None:
            return 'ERR no room connection'
        if verb == 'send':
            conn.send(int(args[0]), int(args[1]), bytes.fromhex(args[2]) if len(args) > 2 else b'')
        elif verb == 'short':
            conn.send_short(int(args[0]), bytes.fromhex(args[1]) if len(args) > 1 else b'')
        elif verb == 'raw':
            conn.send_raw(bytes.fromhex(args[0]))
        elif verb == 'badcheck':
            payload = bytes.fromhex(args[2]) if len(args) > 2 else b''
            body = zblink.plain_command_body(int(args[0]), int(args[1]), payload)
            with conn.send_lock:
                conn.link.send_raw(conn.link.codec.encode_body(bytes([body[0] ^ 0x55]) + body[1:], fix_check=False))
        elif verb == 'close':
            conn.close()
        elif verb == 'system':
            if args[0] not in SYSTEM_KINDS:
                return 'ERR unknown kind'
            main, sub, payload = SYSTEM_KINDS[args[0]]()
            if main == 'short':
                conn.send_short(sub, payload)
            else:
                conn.send(main, sub, payload)
        elif verb == 'box':
            if args[0] not in room_boxes.BOX_KINDS:
                return 'ERR unknown kind'
            conn.send(*room_boxes.BOX_KINDS[args[0]]())
        elif verb == 'received':
            with room.lock:
                count, payload = conn.received.get(args[0], (0, b''))
            return 'OK %d %s' % (count, payload.hex() or '-')
        else:
            return 'ERR unknown command'
        return 'OK'

    def serve_client(self, sock):
        with sock, sock.makefile('rw', encoding='gbk', errors='replace', newline='\n') as stream:
            for line in stream:
                try:
                    reply = self.answer(line.strip())
                except (ValueError, IndexError, KeyError, OSError) as error:
                    reply = 'ERR %s' % error
                stream.write(reply + '\n')
                stream.flush()

    def run(self):
        while True:
            sock, _ = self.server.accept()
            threading.Thread(target=self.serve_client, args=(sock,), daemon=True).start()


def seed_records(options):
    """(family, name, main or None, sub or command, payload) for every kind of record the server sends."""
    room = Room(options)
    users = list(room.users.values())
    config = [
        ('logon_success', m.MAIN_LOGON, m.SUB_LOGON_SUCCESS, struct.pack('<I', OWN_ID)),
        ('logon_finish', m.MAIN_LOGON, m.SUB_LOGON_FINISH, struct.pack('<H', 0xFFFF)),
        ('room_info', m.MAIN_CONFIG, m.SUB_ROOM_INFO, m.room_info(options.kind, 1, 200, 2, bytes(32))),
        ('score_columns', m.MAIN_CONFIG, m.SUB_SCORE_COLUMNS, b''.join(m.score_column(*c) for c in SCORE_COLUMNS)),
        ('captions', m.MAIN_CONFIG, m.SUB_COLUMN_CAPTIONS, b''.join(m.column_caption(*c) for c in CAPTIONS)),
        ('list_columns', m.MAIN_CONFIG, m.SUB_LIST_COLUMNS, b''.join(m.list_column(*c) for c in LIST_COLUMNS)),
        ('room_mode', m.MAIN_CONFIG, m.SUB_ROOM_MODE, b'\x01\x01'),
        ('user_enter', m.MAIN_USER, m.SUB_USER_ENTER, users[0].enter_record()),
        ('user_enter_glory', m.MAIN_USER, m.SUB_USER_ENTER, users[7].enter_record()),
        ('user_status', m.MAIN_USER, m.SUB_USER_STATUS, m.user_status(30001, m.US_SIT, 20, 3, 1)),
        ('user_score', m.MAIN_USER, m.SUB_USER_SCORE, m.user_score(30002, score_bytes(5, 1, 1, 1, 1))),
        ('user_leave', m.MAIN_USER, m.SUB_USER_LEAVE, struct.pack('<I', 30003)),
        ('user_member', m.MAIN_USER, m.SUB_USER_MEMBER, m.user_member(30001, 1, 2, 3, 4, 5, 6, 1)),
        ('user_wealth', m.MAIN_USER, m.SUB_USER_WEALTH, m.user_wealth(30001, 1, 2, 3, 4, 5)),
        ('user_face', m.MAIN_USER, m.SUB_USER_FACE, struct.pack('<IH', 30001, 9)),
        ('find_result', m.MAIN_USER, m.SUB_FIND_USER_RESULT,
         m.find_result(30001, 3, '玩家', '在线', m.text_item(4, 'sig') + m.item(32, struct.pack('<i', 5)),
                       [bytes(64)])),
        ('verify_code2', m.MAIN_USER, m.SUB_VERIFY_CODE2, m.verify_code('89504E47' * 8, VERIFY_KEY)),
        ('invite', m.MAIN_USER, m.SUB_INVITE, struct.pack('<I', 30004)),
    ]
    tables = [
        ('table_status', m.MAIN_TABLE, m.SUB_TABLE_STATUS, m.table_status(5, True, True)),
        ('placeholders', m.MAIN_TABLE, m.SUB_PLACEHOLDER_USERS, struct.pack('<HH', 2, 6)),
        ('gold_table', m.MAIN_TABLE, m.SUB_GOLD_TABLE, m.gold_table(4, OWN_NAME, 1)),
        ('msg_board', m.MAIN_TABLE, m.SUB_MSG_BOARD, bytes(113)),
        ('prop_avatar', m.MAIN_PROP, m.SUB_PROP_AVATAR, m.prop_avatar(9, 30001, 30002, 'avatar.gif')),
        ('prop_list', m.MAIN_PROP, m.SUB_PROP_LIST, bytes(range(12))),
        ('prop_list_ex', m.MAIN_PROP, m.SUB_PROP_LIST_EX, bytes(range(20))),
        ('prop_list_bag', m.MAIN_PROP, m.SUB_PROP_LIST_EX, room_props.Props(room).list_record(OWN_ID)),
        ('prop_animation', m.MAIN_PROP, m.SUB_PROP_ANIMATION, room_props.effect_record(293, 30001, OWN_ID)),
        ('prop_effect', m.MAIN_PROP, m.SUB_PROP_EFFECT, struct.pack('<III', 1, 30001, 20001) + bytes(50)),
        ('frame_dialog', m.MAIN_FRAME, m.SUB_FRAME_DIALOG, m.message_box(1, 2, 't', 'x', [('ok', 1, '')])),
    ]
    system, old = [], []
    for kind, make in SYSTEM_KINDS.items():
        main, sub, payload = make()
        if main == 'short':
            old.append((kind, None, sub, payload))
        elif main in (m.MAIN_SYSTEM, m.MAIN_UPDATE):
            system.append((kind, main, sub, payload))
        elif main == m.MAIN_TABLE:
            tables.append((kind, main, sub, payload))
        else:
            config.append((kind, main, sub, payload))
    old += [
        ('game_start', None, m.OLD_GAME_DATA, bytes([255, m.FRAME_GAME_START])),
        ('sit_result', None, m.OLD_USER, bytes([m.USER_SIT_RESULT]) + struct.pack('<I', 1)),
        ('user_score15', None, m.OLD_USER, bytes([15]) + struct.pack('<H', 1) + bytes(20)),
        ('echo', None, m.OLD_ECHO26, bytes([1, 2, 3, 4])),
        ('ping', None, m.OLD_NET_CHECK, bytes([2]) + bytes(8)),
        ('probe_echo', None, m.OLD_NET_CHECK, bytes([6, 1, 0, 0, 0])),
    ]
    for family, records in (('room_users', config), ('room_tables', tables), ('room_system', system),
                            ('room_old', old)):
        for name, main, sub, payload in records:
            yield family, name, main, sub, payload


def write_seeds(options, folder):
    for family, name, main, sub, payload in seed_records(options):
        os.makedirs(os.path.join(folder, family), exist_ok=True)
        head = bytes([sub]) if main is None else bytes([main, sub, 0, 0])
        with open(os.path.join(folder, family, name), 'wb') as out:
            out.write(head + payload)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--users', type=int, default=500)
    parser.add_argument('--tables', type=int, default=200)
    parser.add_argument('--chairs', type=int, default=2)
    parser.add_argument('--kind', type=int, default=11)
    parser.add_argument('--verify', type=int, default=0, choices=(0, 1, 2))
    parser.add_argument('--seat-allocation', action='store_true',
                        help='the server places the players; the room gets the placeholder users (153/3)')
    parser.add_argument('--seat-by-server', action='store_true', help='151/8 with 1: seat searches ask the server')
    parser.add_argument('--password-mode', action='store_true', help='151/9 with 1: sitting asks the table password')
    parser.add_argument('--autobot', action='store_true')
    parser.add_argument('--no-bank', action='store_true', help='the room allows no safe box and no transfer')
    parser.add_argument('--own-club', action='store_true', help="the logged-on user is in the users' club")
    parser.add_argument('--props', action='store_true',
                        help='every user has a bag of props: the prop list, its uses and buys (room_props.py)')
    parser.add_argument('--own-glory', action='store_true', help="the logged-on user's glory item (OWN_GLORY)")
    parser.add_argument('--hold', action='append', choices=('success', 'data', 'finish'),
                        help='hold the log-on back before its success, its room data or its finish until "release"')
    parser.add_argument('--log')
    parser.add_argument('--write-seeds')
    options = parser.parse_args()
    if not zblink.is_loopback(options.host):
        parser.error('--host must be a loopback address: a test server serves this machine alone')
    if options.write_seeds:
        write_seeds(options, options.write_seeds)
        return

    room = Room(options)

    def handler(link):
        Connection(room, link).serve()

    control_server = socket.create_server((options.host, 0))
    with zblink.LinkServer(handler, host=options.host, port=options.port) as server:
        server.start()
        threading.Thread(target=Control(room, control_server).run, daemon=True).start()
        print('PORT %d CONTROL %d' % (server.port, control_server.getsockname()[1]), flush=True)
        try:
            sys.stdin.read()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
