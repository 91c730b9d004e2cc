"""The demo road as a person walks it, step by step, on an X session (xsession.py): the demo is
started as ./run.sh starts it (demo.py), and each step acts with the mouse and waits until the
programs and the servers show that it happened. The road test (tests/demo) checks every step; the
README pictures (make_pictures.py) are taken on the way. A step is added here when the part of the
lobby it walks through exists."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'pylib'))

import demo_accounts  # noqa: E402
from demo import room_control  # noqa: E402
from xsession import XSession, colour_share  # noqa: E402

LOGON_TITLE = '用户登录'
MAIN_TITLE = r'Vantorio \(2012\.1\.2\)'
CONNECT_TITLE = '连接服务器'
FRAME_TITLE = '井字棋  --  房间:.*'
# The main window's skinned caption above its client area: the main window's points below are
# that much lower in the window than in its client area.
CAPTION = 26
# Where the log-on button lies in the log-on window, and its banner (the advertising page over it).
LOGON_BUTTON = (76, 220)
LOGON_BANNER_BOX = (10, 32, 334, 52)
# The game tree's rows in the main window, opened one by one: the root, the type, the sample game's
# kind, and its first room.
TREE_X = 60
TREE_ROWS = tuple(CAPTION + y for y in (120, 180, 200))
FIRST_ROOM = (120, CAPTION + 220)
# The tree's rows as far as the rooms (left, top, width, height in the main window).
TREE_BOX = (0, CAPTION + 110, 320, 180)
# The chairs of table 11 of the demo room on the room's page (the demo's room server seats its own
# users at the tables before it): the first person sits in the upper, the second in the lower.
TABLE = 10
CHAIRS = ((520, CAPTION + 544), (520, CAPTION + 676))
# The room page's tables around that table, where the lobby page shows before the room's, and
# the room page's colour there.
TABLE_BOX = (400, CAPTION + 480, 260, 260)
ROOM_COLOUR = (36, 96, 140)
# The frame opens maximised on the session's screen: the centres of the board's cells, row by row,
# and its 退出 button, which stands the player up (below the panel's 56-pixel prop bar, which
# shows since the props client is beside the frame).
CELLS = [(257 + 242 * (cell % 3), 155 + 242 * (cell // 3)) for cell in range(9)]
FRAME_QUIT_BUTTON = (1223, 332)
# The board of the frame.
BOARD_BOX = (136, 34, 726, 726)
# The control bar's five web buttons (首页, 充值, 商城, 论坛, 客服) and the demo's pages they open
# (tools/page_server/demo_pages.py), and a box of the lobby's web page.
WEB_BUTTONS = (((362, 46), '/'), ((493, 46), '/demo/pay'), ((624, 46), '/demo/shop'),
               ((755, 46), '/demo/forum'), ((886, 46), '/demo/service'))
WEB_PAGE_BOX = (340, CAPTION + 90, 900, 300)
# The lobby page's web bar: its 论坛 and 社团 buttons (the bar starts at the splitter's right edge,
# below the control bar), and the control bar's growth bar, whose page opens in the web pop-up
# titled by its page.
BAR_FORUM = (491, CAPTION + 76)
BAR_CLUB = (543, CAPTION + 76)
GROWTH_BAR = (113, CAPTION + 53)
GROWTH_TITLE = '成长'
# The home page's link into the demo's first room: an orange button (demo_pages.py).
ROOM_LINK_COLOUR = (0xf0, 0x8c, 0x00)
# The caption's menu button; in its menu, the entry of the demo's pages (below the coin services
# and a separator), whose sub-menu lists demo_pages.WEB_MENU, an entry every 24 pixels.
MENU_BUTTON = (1147, CAPTION // 2)
WEB_MENU_ENTRY = 45
WEB_MENU_PAGES = ('/', '/MyGames/Tictac', '/demo/mission', '/demo/help')
# The control bar's button that leaves the room shown, and the one that quits the lobby.
LEAVE_ROOM_BUTTON = (312, CAPTION + 28)
QUIT_BUTTON = (1150, CAPTION + 20)
# The room page's right pane: the user panel's column header of the names (a click sorts by them),
# its rows (the first the person's own, one every 20 pixels), its buttons with a tool tip (查找,
# the options and the legend) and their tips; the chat view, the chat bar's buttons (表情, 短语,
# 喇叭, 好友) and its input.
NAME_HEADER = (990, CAPTION + 121)
USER_ROWS = tuple((965, CAPTION + 144 + 20 * row) for row in range(12))
PANEL_TIPS = (((1189, CAPTION + 405), 'Pelloran，在全部服务器范围中寻找'),
              ((1249, CAPTION + 405), '用户列表功能选项'),
              ((1268, CAPTION + 405), '玩家状态标志说明帮助'))
CHAT_BOX = (862, CAPTION + 474, 416, 238)
EMOTIONS_BUTTON = (876, CAPTION + 740)
PHRASES_BUTTON = (913, CAPTION + 740)
SPEAKER_BUTTON = (989, CAPTION + 740)
FRIENDS_BUTTON = (1027, CAPTION + 740)
CHAT_INPUT = (1090, CAPTION + 763)
# A table of the room (not a chair): a right click opens the table's menu.
A_TABLE = (318, CAPTION + 214)
# Pop-up menus: the raised edge, then an entry every 22 pixels and a separator of 8; the colour
# of the entry under the pointer.
MENU_EDGE, MENU_ENTRY, MENU_SEPARATOR = 3, 22, 8
MENU_LIT = (10, 36, 106)


# The road as far as the lobby goes: each step, and the name of the picture of the window it ends
# in (None: nothing new to look at).
STEPS = [
    ('logon_window', 'logon'),
    ('log_on', None),
    ('lobby', None),
    ('web_pages', 'home'),
    ('web_menu', None),
    ('game_tree', 'lobby'),
    ('enter_room', 'room'),
    ('sit_down', None),
    ('play', 'frame'),
    ('stand_up', None),
    ('leave_room', None),
    ('room_link', None),
    ('leave_room', None),
    ('more_pages', None),
    ('quit', None),
]


class RoadError(AssertionError):
    pass


class Road:
    def __init__(self, x, bin_folder, folder, second=False, ignore=(), options=(), env=None):
        """`ignore`: windows of another lobby on the same display (the first's, for the second);
        `options`: more words for demo.py; `env`: more of the demo's environment (SDL's sound
        files, say)."""
        self.options = list(options)
        self.x = x
        self.env = dict(env or {})
        self.ignore = list(ignore)
        self.bin_folder = bin_folder
        self.folder = folder
        self.second = second
        self.demo = None
        self.output = []  # what the demo said so far, line by line
        self.reader = None
        self.servers = None
        self.windows = {}
        self.conn = None  # the room server's number of the room's connection

    # ---- the demo itself ----

    def start(self):
        argv = [sys.executable, os.path.join(HERE, 'demo.py'), '--bin', self.bin_folder, '--folder', self.folder]
        argv += (['--second'] if self.second else []) + self.options
        # No road starts the machine's own browser: a test that wants to see what is opened sets
        # its own launcher.
        env = self.x.environment(**self.env)
        env.setdefault('PLATFORM_BROWSER_LAUNCHER', os.path.join(HERE, 'browser_stub.py'))
        self.demo = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.reader = threading.Thread(target=lambda: self.output.extend(self.demo.stdout), daemon=True)
        self.reader.start()
        return self.demo

    def read_servers(self, limit=20.0):
        """The servers' ports and processes, as the demo recorded them."""
        path = os.path.join(self.folder, 'servers', 'servers.json')
        deadline = time.monotonic() + limit
        while self.servers is None:
            try:
                with open(path) as state:
                    self.servers = json.load(state)
            except (OSError, ValueError):
                if time.monotonic() > deadline:
                    raise RoadError('the demo recorded no servers')
                time.sleep(0.1)
        return self.servers

    def interrupt(self, limit=30.0):
        """Ctrl-C, as a person ends the demo in its terminal; the demo's exit code and output."""
        self.demo.send_signal(signal.SIGINT)
        return self.wait_end(limit)

    def wait_end(self, limit=60.0):
        """The demo's exit code and all it said, once it has ended by itself; a demo that does not
        end is told with what it said so far."""
        try:
            self.demo.wait(limit)
        except subprocess.TimeoutExpired:
            raise RoadError('the demo did not end within %g s; it said:\n%s' % (limit, ''.join(list(self.output))))
        self.reader.join(limit)
        self.demo.stdout.close()
        return self.demo.returncode, ''.join(self.output)

    def saw_output(self, text, limit=15.0):
        """Whether the demo comes to say the text."""
        deadline = time.monotonic() + limit
        while not any(text in line for line in list(self.output)):
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)
        return True

    def room_control(self, line):
        """An order to the room server's control port; its answer."""
        return room_control(self.read_servers()['control_port'], line)

    def server_log(self, server):
        """The server's log as far as it is written, line by line (the IM server's lines are the
        GBK text it carries)."""
        encoding = 'gbk' if server == 'im' else 'utf-8'
        with open(os.path.join(self.folder, 'servers', server + '.log'), encoding=encoding, errors='replace') as log:
            return log.read().splitlines()

    def server_saw(self, server, text, limit=15.0):
        """Whether the server's log comes to hold the text."""
        return self.server_logged(server, lambda lines: any(text in line for line in lines), limit)

    def server_logged(self, server, seen, limit=15.0):
        """Whether `seen` (the log's lines) comes to hold within `limit` seconds."""
        deadline = time.monotonic() + limit
        while not seen(self.server_log(server)):
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)
        return True

    def game(self):
        """The room server's log of the demo table's newest game: its moves as (chair, cell), and
        the winner once it ended (None before; 255 for a draw)."""
        prefix = 'game %d ' % TABLE
        moves, winner = [], None
        for line in self.server_log('room'):
            if not line.startswith(prefix):
                continue
            words = line[len(prefix):].split()
            if words[0] == 'start':
                moves, winner = [], None
            elif words[0] == 'move':
                moves.append((int(words[1]), int(words[2])))
            elif words[0] == 'end':
                winner = int(words[1])
        return moves, winner

    @property
    def account(self):
        return demo_accounts.DEMO_ACCOUNTS[1 if self.second else 0]

    @property
    def chair(self):
        return 1 if self.second else 0

    def click(self, key, point, double=False):
        """A click (or a double click) at a point of one of the windows, raised first: two lobbies
        and their frames lie over each other on one screen."""
        window = self.windows[key]
        self.x.xdotool('windowraise', window)
        (self.x.double_click if double else self.x.click)(window, *point)

    # ---- the steps ----

    def walk(self):
        """Walks the road: (step, picture, window) after each step."""
        for step, picture in STEPS:
            yield step, picture, getattr(self, step)()

    def shown(self, key, title, limit=20.0):
        """The window of that title once it shows (kept as `key`); RoadError when it does not."""
        window = self.x.wait_window(title, limit, self.ignore)
        if window is None:
            raise RoadError('the %s window did not show' % key)
        self.windows[key] = window
        return window

    def logon_window(self):
        """The lobby starts with its log-on window, the demo account filled in; the demo's
        advertising page shows over its banner, with the banner picture of the page server."""
        window = self.shown('logon', LOGON_TITLE, 30)
        if not self.server_saw('pages', 'GET /CorvaneRes/LogonTitleV1.bmp', 30):
            raise RoadError('the log-on window did not show its advertising page')
        self.x.wait_still(self.x.box_of(window, LOGON_BANNER_BOX))
        return window

    def log_on(self):
        """A click on the log-on button; the log-on server sees the demo account, the window goes."""
        self.click('logon', LOGON_BUTTON)
        seen = 'account=' + self.account['account'].encode('gbk').hex()
        if not self.server_saw('logon', seen):
            raise RoadError('the log-on server saw no log-on of %s' % self.account['account'])
        if not self.x.wait_gone(LOGON_TITLE, 20):
            raise RoadError('the log-on window stayed')

    def lobby(self):
        """The lobby's main window shows."""
        return self.shown('lobby', MAIN_TITLE)

    def web_pages(self):
        """The lobby's web page shows the demo's home page after the log-on; each web button of the
        control bar opens its page there (the page server sees it asked for, and a picture of each
        is kept in the demo folder, "web-N.png"); 首页 comes last, so the home page stays."""
        lobby = self.windows['lobby']
        if not self.server_saw('pages', 'GET /CorvaneJump/Corvaneopen/', 30):
            raise RoadError('the lobby did not ask for its home page')
        screen = self.x.box_of(lobby, WEB_PAGE_BOX)
        self.x.wait_still(screen)
        self.x.snapshot(lobby, os.path.join(self.folder, 'web-home.png'))
        for number, (point, path) in list(enumerate(WEB_BUTTONS))[1:] + [(0, WEB_BUTTONS[0])]:
            before = len(self.server_log('pages'))
            self.click('lobby', point)
            if not self.server_logged('pages', lambda lines: 'GET %s' % path in lines[before:], 30):
                raise RoadError('the web button %d did not open %s' % (number + 1, path))
            self.x.wait_still(screen)
            self.x.snapshot(lobby, os.path.join(self.folder, 'web-%d.png' % (number + 1)))
        return lobby

    def hover(self, key, point):
        """The pointer comes to rest on a point of one of the windows (raised first), from outside it."""
        window = self.windows[key]
        self.x.xdotool('windowraise', window)
        self.x.xdotool('mousemove', 640, 790)
        time.sleep(0.3)
        self.x.xdotool('mousemove', '--window', window, *point)

    def own_window(self, title, key, other=None, limit=20.0):
        """The window of that title that comes up for this person (none of the `other` road's, none
        this road knew), kept as `key`."""
        known = self.ignore + list(self.windows.values()) + (list(other.windows.values()) if other else [])
        window = self.x.wait_window(title, limit, known)
        if window is None:
            raise RoadError('%s: no window %s' % (self.account['account'], title))
        self.windows[key] = window
        return window

    def menu_entry(self, menu, rows):
        """Clicks the entry of the pop-up menu below `rows` (its entries and separators before it,
        as 'e' and 's'), as a person does: the pointer onto it, and once it is lit, the click."""
        x, y, w, h = self.x.geometry(menu)
        self.x.wait_still((x, y, w, h))  # he looks at the menu before he chooses
        top = y + MENU_EDGE + sum(MENU_SEPARATOR if row == 's' else MENU_ENTRY for row in rows)
        # He clicks once the entry is lit under the pointer.
        entry = (x + MENU_EDGE, top, w - 2 * MENU_EDGE, MENU_ENTRY)
        self.x.xdotool('mousemove', x + min(w // 2, 60), top + MENU_ENTRY // 2)
        deadline = time.monotonic() + 10
        while colour_share(self.x.grab(entry), MENU_LIT) < 0.5:
            if time.monotonic() > deadline:
                raise RoadError('the menu entry at %d did not light' % (top - y))
            time.sleep(0.2)
        self.x.xdotool('click', 1)

    def menus(self, before, limit=10.0):
        """The pop-up menus, pickers and lists (untitled windows on the screen) besides the windows
        `before`."""
        def menu(window):
            try:
                x, y, w, h = self.x.geometry(window)
            except RuntimeError:
                return False  # gone again
            return x >= 0 and y >= 0 and w >= 40 and h >= 20 and x + w <= 1280 and y + h <= 800
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            found = [w for w in set(self.x.windows('')) - before if menu(w)]
            if found:
                return found[0]
            time.sleep(0.2)
        raise RoadError('no menu showed')

    def web_menu(self):
        """Each entry of the caption menu's 演示网页 opens its page in the lobby's web page; a
        picture of each is kept in the demo folder ("menu-N.png")."""
        lobby = self.windows['lobby']
        screen = self.x.box_of(lobby, WEB_PAGE_BOX)
        for number, path in enumerate(WEB_MENU_PAGES):
            before = set(self.x.windows(''))
            self.click('lobby', MENU_BUTTON)
            menu = self.menus(before)
            x, y, w, _ = self.x.geometry(menu)
            self.x.xdotool('mousemove', x + w // 2, y + WEB_MENU_ENTRY)
            sub = self.menus(before | {menu})
            sx, sy, sw, _ = self.x.geometry(sub)
            self.x.xdotool('mousemove', sx + sw // 2, sy + 12 + 24 * number)
            time.sleep(0.3)
            log = len(self.server_log('pages'))
            self.x.xdotool('click', 1)
            if not self.server_logged('pages', lambda lines: 'GET %s' % path in lines[log:], 30):
                raise RoadError('the web menu entry %d did not open %s' % (number + 1, path))
            self.x.wait_still(screen)
            self.x.snapshot(lobby, os.path.join(self.folder, 'menu-%d.png' % (number + 1)))
        return lobby

    def game_tree(self):
        """Double clicks open the tree down to the sample game's rooms and their online counts."""
        lobby = self.windows['lobby']
        # Each row opens once the row below it shows its text (white on the tree's blue): the next
        # row of the road, then the room.
        for row, below in zip(TREE_ROWS, TREE_ROWS[1:] + (FIRST_ROOM[1],)):
            self.click('lobby', (TREE_X, row), double=True)
            self.wait_shows((TREE_X - 40, below - 8, 200, 16), lambda p: colour_share(p, (255, 255, 255)) > 0.005,
                            'the tree did not open below row %d' % row)
        # The rooms' online counts come with them.
        self.x.wait_still(self.x.box_of(lobby, TREE_BOX))
        return lobby

    def enter_room(self):
        """A double click on the first room: the room server sees the account log on, and the
        room's page shows in the main window once the connecting window has gone."""
        before = len(self.server_log('room'))
        self.click('lobby', FIRST_ROOM, double=True)
        return self.entered(before)

    def room_link(self):
        """The home page's room link: 首页, then a click on the link, and the room server sees the
        account log on to the first room as after a double click in the tree. A picture of the room
        entered so is kept in the demo folder ("room-link.png")."""
        lobby = self.windows['lobby']
        log = len(self.server_log('pages'))
        self.click('lobby', WEB_BUTTONS[0][0])
        if not self.server_logged('pages', lambda lines: 'GET /' in lines[log:], 30):
            raise RoadError('the home page did not come back')
        screen = self.x.box_of(lobby, WEB_PAGE_BOX)
        self.x.wait_still(screen)
        picture = self.x.grab(screen).convert('RGB')
        spots = [(x, y) for y in range(0, picture.height, 2) for x in range(0, picture.width, 2)
                 if near_colour(picture.getpixel((x, y)), ROOM_LINK_COLOUR)]
        if not spots:
            raise RoadError('the home page shows no room link')
        x = sum(x for x, _ in spots) // len(spots)
        y = sum(y for _, y in spots) // len(spots)
        before = len(self.server_log('room'))
        self.click('lobby', (WEB_PAGE_BOX[0] + x, WEB_PAGE_BOX[1] + y))
        self.entered(before)
        self.x.snapshot(lobby, os.path.join(self.folder, 'room-link.png'))
        return lobby

    def more_pages(self):
        """The web bar's 论坛 and 社团 open their pages in the lobby's web page, the growth bar the
        growth page in the web pop-up (titled by its page); each is pictured in the demo folder
        ("bar-forum.png", "bar-club.png", "growth.png")."""
        lobby = self.windows['lobby']
        screen = self.x.box_of(lobby, WEB_PAGE_BOX)
        for name, point, path in (('bar-forum', BAR_FORUM, '/demo/forum'), ('bar-club', BAR_CLUB, '/demo/club')):
            log = len(self.server_log('pages'))
            self.click('lobby', point)
            if not self.server_logged('pages', lambda lines: 'GET %s' % path in lines[log:], 30):
                raise RoadError('the web bar did not open %s' % path)
            self.x.wait_still(screen)
            self.x.snapshot(lobby, os.path.join(self.folder, name + '.png'))
        log = len(self.server_log('pages'))
        self.click('lobby', GROWTH_BAR)
        if not self.server_logged('pages', lambda lines: 'GET /demo/grow' in lines[log:], 30):
            raise RoadError('the growth bar did not open the growth page')
        growth = self.x.wait_window(GROWTH_TITLE, 20, self.ignore + [lobby])
        if growth is None:
            raise RoadError('the growth page showed in no window')
        self.x.snapshot(growth, os.path.join(self.folder, 'growth.png'), settle=1.0)
        return lobby

    def entered(self, before):
        """The room server sees the account log on (after its `before` lines of log), and the
        room's page shows in the main window once the connecting window has gone."""
        lobby = self.windows['lobby']
        if not self.server_logged('room', lambda lines: any(' 150/2 ' in line for line in lines[before:])):
            raise RoadError('the room server saw no log-on')
        self.conn = next(line.split()[1] for line in self.server_log('room')[before:] if ' 150/2 ' in line)
        if not self.x.wait_gone(CONNECT_TITLE, 20):
            raise RoadError('the connecting window stayed over the room')
        self.wait_shows(TABLE_BOX, lambda p: colour_share(p, ROOM_COLOUR) > 0.5, 'the room did not paint its tables')
        return lobby

    def into_room(self):
        """The whole way from the demo's start to the room's page: the log-on window, the log-on, the
        lobby, the game tree and the room entered; the lobby's window."""
        self.start()
        self.read_servers()
        self.logon_window()
        self.log_on()
        lobby = self.lobby()
        self.game_tree()
        self.enter_room()
        return lobby

    def sit_down(self, game_starts=True):
        """A click on a free chair: the room server seats the person and the frame opens with the
        sample game; alone, the bot sits down beside him and the game starts."""
        self.click('lobby', CHAIRS[self.chair])
        if not self.server_saw('room', 'conn %s 152/50 ' % self.conn):
            raise RoadError('the room server saw no sit-down')
        self.shown('frame', FRAME_TITLE, 60)
        if game_starts:
            self.game_starts()
        return self.windows['frame']

    def game_starts(self):
        if not self.server_saw('room', 'game %d start' % TABLE, 60):
            raise RoadError('no game started at the table')

    def play(self, limit=90.0):
        """The person plays against the bot until the room server sees the game end; the frame
        shows the result."""
        return play_together([self], limit)

    def move(self):
        """When it is the person's turn in the server's game: a click on the first free cell."""
        moves, winner = self.game()
        if winner is None and len(moves) % 2 == self.chair:
            self.click('frame', CELLS[min(set(range(9)) - {cell for _, cell in moves})])

    def stand_up(self):
        """The frame's 退出 after the game: the frame ends, and the room stands the person up."""
        self.click('frame', FRAME_QUIT_BUTTON)
        if not self.x.wait_gone(FRAME_TITLE, 20, self.windows['frame']):
            raise RoadError('the frame did not end')
        if not self.server_saw('room', 'conn %s short/4 1 03' % self.conn, 20):
            raise RoadError('the room server saw no stand-up')
        return None

    def leave_room(self):
        """The control bar's 退出 on the room's page: the room closes its link, the lobby's page is back."""
        lobby = self.windows['lobby']
        self.click('lobby', LEAVE_ROOM_BUTTON)
        if not self.server_saw('room', 'conn %s closed' % self.conn, 20):
            raise RoadError('the room did not close')
        self.wait_shows(TABLE_BOX, lambda p: colour_share(p, ROOM_COLOUR) < 0.1, 'the lobby page did not come back')
        return lobby

    def wait_shows(self, box, shows, failure, limit=30.0):
        """Waits until the main window's box (left, top, width, height) shows what `shows` (a
        test of its picture) looks for, drawn to its end; RoadError when it does not come."""
        screen = self.x.box_of(self.windows['lobby'], box)
        deadline = time.monotonic() + limit
        while not shows(self.x.grab(screen)):
            if time.monotonic() > deadline:
                raise RoadError(failure)
            time.sleep(0.2)
        self.x.wait_still(screen)

    def quit(self):
        """The control bar's 退出: the lobby ends, and with it the demo and its servers."""
        self.click('lobby', QUIT_BUTTON)
        if not self.x.wait_gone(MAIN_TITLE, 15, self.windows['lobby']):
            raise RoadError('the lobby did not end')
        return None


def near_colour(pixel, wanted, fuzz=24):
    """Whether a pixel is near the wanted colour."""
    return all(abs(a - b) <= fuzz for a, b in zip(pixel, wanted))


def two_in_room(x, bin_folder, folder, envs=({}, {})):
    """Two people in the demo room, as after ./run.sh and ./run.sh --second: both lobbies logged
    on (the second's ignoring the first's windows and the other way round) and in the room."""
    first = Road(x, bin_folder, folder, env=envs[0])
    first.start()
    first.read_servers()
    first.logon_window()
    first.log_on()
    lobby = first.lobby()
    second = Road(x, bin_folder, folder, second=True, ignore=[lobby], env=envs[1])
    second.start()
    second.logon_window()
    second.log_on()
    first.ignore.append(second.lobby())
    for road in (first, second):
        road.game_tree()
        road.enter_room()
    return first, second


def play_together(roads, limit=90.0):
    """The people at the demo table play, each the first free cell on his turn (a bot answers for
    a chair nobody plays), until the room server sees the game end; their frames show the result."""
    deadline = time.monotonic() + limit
    first = roads[0]
    moves, winner = first.game()
    while winner is None:
        if time.monotonic() > deadline:
            raise RoadError('the game did not end: %s' % (moves,))
        for road in roads:
            road.move()
        # A move of either player, or the end; a click lost while a frame was busy is made again.
        first.server_logged('room', lambda _: first.game() != (moves, None), 10)
        moves, winner = first.game()
    # The frames paint the last move and the result.
    if 'frame' in first.windows:
        first.x.wait_still(first.x.box_of(first.windows['frame'], BOARD_BOX), 10)
    return first.windows.get('frame')


class RoadCase(unittest.TestCase):
    """A test of one demo road under its own X server and folder (`prefix` names the folder, `bin`
    the programs'); the demo still running at the end is killed and waited for."""

    prefix = 'zb-road-'
    bin = None

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix=self.prefix)
        self.x = XSession().__enter__()
        self.road = Road(self.x, self.bin, os.path.join(self.folder, 'demo'))

    def tearDown(self):
        if self.road.demo is not None and self.road.demo.poll() is None:
            self.road.demo.kill()
            self.road.wait_end()
        self.x.__exit__()
        shutil.rmtree(self.folder, ignore_errors=True)
