"""Two real frames at one table, each under its own test room (frame_test_room, the lobby's channel
end), on a private X server and used as a person uses them: this test is the room and the game
server between them. It relays the chat component's channel data from one frame to the other as the
rooms and the server do, answers network checks, and reads what each frame sends. The panels host
the chat component: a line typed into one frame's chat goes out as channel data (not as a plain
table line) and shows in the other frame's chat; each player checks the other's network from the
panel's user menu and reads the answer in his chat; a relation set from the menu reaches the room;
a looker-on of the first player is refused by the default LookonFlag, then allowed from the menu.

    two_frames_talk_test.py BIN_FOLDER
"""

import atexit
import os
import re
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

from xsession import XSession  # noqa: E402

import program_folder_copy  # noqa: E402

# The programs run from a program folder of the test's own: what they write stays out of the build's.
BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
SETTINGS = os.path.join(BIN, 'Tictac', 'Tictac.ini')
# The frames save their chat, and keep the game's settings (the look-on flag the menu turns), in the
# user data folder of the environment they run in: one of this test's own, so that no earlier run
# decides the default the test starts from.
_CONFIG = tempfile.mkdtemp(prefix='zb-two-frames-config-')
atexit.register(shutil.rmtree, _CONFIG, True)
os.environ['XDG_CONFIG_HOME'] = _CONFIG
SAVED_CHAT = os.path.join(_CONFIG, 'Vantorio', 'ChatHistory', 'ChatView.txt')

SEND_CHANNEL_DATA, CHANNEL_DATA = 70, 71
SEND_TABLE_CHAT = 16
NET_CHECK, NET_CHECK_RESULT = 33, 34
SET_RELATION = 73
SEND_GAME_DATA, GAME_DATA_TO_USERS = 18, 19
LOOKON_PERMISSION = 0xC2

ME, OTHER, LOOKER = 3, 4, 5
NAMES = {ME: '我'.encode('gbk'), OTHER: '对手'.encode('gbk'), LOOKER: '看客'.encode('gbk')}
# The panel's user list on the maximised 1280 x 800 frame: the own row first, then the others in
# the order they came, 20 pixels apart.
ROW_X = 1045
FIRST_ROW = 179
# The chat input, and the "more" button whose last item saves the chat view.
INPUT = (1120, 784)
MORE = (1180, 762)


def user_state(index, chair, status=0, watched=b''):
    """The room's record of a user: index, name, face, delay, chair, status, five scores, the
    player he watches."""
    record = bytearray(95)
    record[0] = index
    record[2:2 + len(NAMES[index])] = NAMES[index]
    record[38] = chair
    record[39] = status
    record[63:63 + len(watched)] = watched
    return bytes(record)


class Room:
    """One frame under its test room: the frame's commands in a queue, orders written to it."""

    def __init__(self, x):
        self.process = subprocess.Popen([os.path.join(BIN, 'frame_test_room'), os.path.join(BIN, 'frame'), 'Tictac'],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        env=x.environment(), text=True, bufsize=1)
        self.lines = queue.Queue()
        self.relay = None  # the other room, which gets this frame's channel data
        self.window = None
        self.rows = []  # the users of the panel's list, from the top
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip('\n')
            words = line.split(' ')
            if words[0] == 'data' and int(words[1]) == SEND_CHANNEL_DATA and self.relay is not None:
                self.relay.send(CHANNEL_DATA, bytes.fromhex(words[2]))
            self.lines.put(line)

    def wait(self, prefix, limit=20.0):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            try:
                line = self.lines.get(timeout=0.2)
            except queue.Empty:
                continue
            if line.startswith(prefix):
                return line
        return None

    def sent(self, command, limit=10.0, lead=None):
        """The payload of the next command of that number the frame sent (whose payload starts
        with the byte `lead`, when given); None when none came."""
        deadline = time.monotonic() + limit
        while True:
            line = self.wait('data %d ' % command, deadline - time.monotonic())
            payload = None if line is None else bytes.fromhex(line.split(' ')[2].replace('-', ''))
            if payload is None or lead is None or payload[:1] == bytes([lead]):
                return payload

    def drain(self):
        while not self.lines.empty():
            self.lines.get()

    def send(self, command, data=b''):
        self.process.stdin.write('send %d %s\n' % (command, data.hex() or '-'))
        self.process.stdin.flush()

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.write('close\n')
            self.process.stdin.flush()
            self.wait('exited', 10)
            self.process.kill()
            self.process.wait(10)


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class TwoFramesTalk(unittest.TestCase):
    def setUp(self):
        # The default look-on setting: no LookonFlag in the game's settings (put back at the end).
        if os.path.exists(SETTINGS):
            with open(SETTINGS, 'rb') as settings:
                kept = settings.read()
            self.addCleanup(self.write_settings, kept)
            self.write_settings(b''.join(line for line in kept.splitlines(True) if not line.startswith(b'LookonFlag=')))
        self.addCleanup(lambda: os.path.exists(SAVED_CHAT) and os.remove(SAVED_CHAT))
        self.folder = tempfile.mkdtemp(prefix='zb-two-frames-')
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.x = XSession().__enter__()
        self.addCleanup(self.x.__exit__)
        # One after the other, so that each frame's window is known: the second is the new one.
        self.rooms = []
        for _ in range(2):
            room = Room(self.x)
            self.addCleanup(room.close)
            self.rooms.append(room)
            known = [other.window for other in self.rooms[:-1]]
            room.window = self.x.wait_window('井字棋.*', 40, known)
            self.assertIsNotNone(room.window, 'the frame did not show')
        self.rooms[0].relay, self.rooms[1].relay = self.rooms[1], self.rooms[0]

    @staticmethod
    def write_settings(content):
        with open(SETTINGS, 'wb') as settings:
            settings.write(content)

    def enter(self, room, own):
        """The room tells the frame who it is and who sits at the table, the looker-on too."""
        line = room.wait('keys ', 30)
        self.assertTrue(line is not None and line != 'keys -', 'the frame did not open its channel')
        room.rows = [own] + [index for index in (ME, OTHER, LOOKER) if index != own]
        room.send(1, user_state(own, 0)[:34])
        room.send(2, user_state(ME, 0))
        room.send(2, user_state(OTHER, 1))
        room.send(2, user_state(LOOKER, 0, 4, NAMES[ME]))
        for index in (ME, OTHER, LOOKER):
            room.send(41, bytes([0xE9, 0x01, index, 0]))  # the user's information: size 489, index
        room.send(30)

    def front(self, room):
        self.x.xdotool('windowraise', room.window)
        self.x.xdotool('windowactivate', '--sync', room.window, check=False)

    def open_menu(self, room, point, box, button):
        """A click at the window's point that opens a menu; waits until the menu shows in the box
        (left, top, width, height of the window). False when it did not come."""
        self.x.click(room.window, *point, button=button)
        return self.x.wait_menu(self.x.box_of(room.window, box), 30)

    def menu(self, room, user, downs, command, limit=10.0):
        """Picks an item of the panel's user menu of that user's row (the item `downs` steps
        down); a person tries again when the menu came late. The payload of `command`."""
        row = (ROW_X, FIRST_ROW + 20 * room.rows.index(user))
        for _ in range(4):
            self.front(room)
            # The menu opens below the pointer, moved left as far as the screen's edge asks.
            if self.open_menu(room, row, (row[0] + 10, row[1] + 10, 150, 100), 3):
                self.x.xdotool('key', *(['Down'] * downs), 'Return')
                sent = room.sent(command, limit)
                if sent is not None:
                    return sent
            self.x.xdotool('key', 'Escape')
        return None

    def brightest(self, window, box):
        """The brightest grey of the window's rectangle (left, top, width, height) as shown, 0 to 1."""
        left, top, width, height = box
        shot = self.x.snapshot(window, os.path.join(self.folder, 'title.png'))
        return float(subprocess.run(['convert', shot, '-crop', '%dx%d+%d+%d' % (width, height, left, top),
                                     '-colorspace', 'gray', '-format', '%[fx:maxima]', 'info:'],
                                    capture_output=True, text=True, check=True).stdout)

    def chat_shows(self, room, text, limit=60.0, fail=True):
        """Whether the frame's chat view shows the text: the person saves it (the more button's
        last item) and reads the file. Not in time: a failure, or False when `fail` is off."""
        deadline = time.monotonic() + limit
        shown = b''
        while time.monotonic() < deadline:
            if os.path.exists(SAVED_CHAT):
                os.remove(SAVED_CHAT)
            self.front(room)
            # The menu opens over the button and above it, the screen's edges right and below.
            if not self.open_menu(room, MORE, (MORE[0] + 10, MORE[1] - 150, 80, 140), 1):
                self.x.xdotool('key', 'Escape')
                continue
            self.x.xdotool('key', 'Up', 'Return')
            saved_by = time.monotonic() + 10
            while not os.path.exists(SAVED_CHAT) and time.monotonic() < saved_by:
                time.sleep(0.1)
            if os.path.exists(SAVED_CHAT):
                with open(SAVED_CHAT, 'rb') as saved:
                    shown = saved.read()
                if text in shown:
                    return True
        if fail:
            self.fail('%r not in the chat: %r' % (text, shown))
        return False

    def test_two_frames_talk_check_each_other_and_the_looker_on_is_let_in(self):
        first, second = self.rooms
        self.enter(first, ME)
        self.enter(second, OTHER)
        # The default LookonFlag lets nobody watch: the room hears it for all lookers-on.
        self.assertEqual(first.sent(SEND_GAME_DATA, 30, LOOKON_PERMISSION),
                         bytes([LOOKON_PERMISSION, 0, 0, 0, 0, 0]))
        # The title names the room once the table's users are in ("未知": the test room does not
        # answer the game control).
        for room in self.rooms:
            deadline = time.monotonic() + 30
            while room.window not in self.x.windows('井字棋  --  房间:未知') and time.monotonic() < deadline:
                time.sleep(0.2)
            self.assertIn(room.window, self.x.windows('井字棋  --  房间:未知'))
            room.drain()
        # The frame's own title bar draws the new title: its text reaches past the game's name.
        self.front(first)
        deadline = time.monotonic() + 30
        while self.brightest(first.window, (100, 4, 90, 14)) <= 0.8 and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertGreater(self.brightest(first.window, (100, 4, 90, 14)), 0.8, 'the room in the drawn title')

        # A line typed into one frame's chat goes out as the chat component's channel data (no
        # plain table line) and shows in the other frame's chat, its markup as text; and back.
        for room, other, typed in ((first, second, '你好<b>粗</b>&'), (second, first, '再见')):
            for attempt in range(3):
                self.front(room)
                self.x.click(room.window, *INPUT)
                self.x.xdotool('type', '--delay', 60, typed)
                self.x.xdotool('key', 'Return')
                self.assertIsNotNone(room.wait('data %d ' % SEND_CHANNEL_DATA, 30), 'the line as channel data')
                self.assertIsNone(room.wait('data %d ' % SEND_TABLE_CHAT, 0.5), 'no plain table line')
                # A character typed while a loaded machine lags can be lost on its way in (the
                # typing tool lends it a key for a moment): the person sees the line come out
                # wrong and types it again.
                if self.chat_shows(other, typed.encode('gbk'), 20, attempt == 2):
                    break

        # Each player checks the other's network from the user menu; the answer shows in his chat.
        props = os.path.exists(os.path.join(BIN, 'Zallit.so'))
        check = 3 if props else 2
        for room, other, name in ((first, OTHER, '对手'), (second, ME, '我')):
            self.assertEqual(self.menu(room, other, check, NET_CHECK), bytes([other, 0]))
            room.send(NET_CHECK_RESULT, bytes([other, 0, 37, 0, 0, 0]))
            self.assertTrue(self.chat_shows(room, ('%s 的网络是连通的，网络延时 = 37' % name).encode('gbk')))
            # His own share is half the round trip less the other's: never a wrapped-around number.
            self.assertTrue(self.chat_shows(room, '我的网络也是连通的，网络延时 = '.encode('gbk')))
            with open(SAVED_CHAT, 'rb') as saved:
                own = re.findall('我的网络也是连通的，网络延时 = ([0-9]+)'.encode('gbk'), saved.read())
            self.assertTrue(own and all(int(ms) < 60000 for ms in own), own)

        # The first player likes his opponent: the room hears the relation.
        self.assertEqual(self.menu(first, OTHER, check + 3, SET_RELATION), bytes([OTHER, 0, 1, 0, 0, 0]))

        # He lets the looker-on in: the room hears that this looker-on may watch.
        self.assertEqual(self.menu(first, LOOKER, check + 2, GAME_DATA_TO_USERS),
                         bytes([1, 0, LOOKER, 0, LOOKON_PERMISSION, 1, 1, 0, 0, 0]))


if __name__ == '__main__':
    unittest.main()
