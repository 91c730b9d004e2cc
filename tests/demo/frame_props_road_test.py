"""The frame's props under Xvfb, as a person uses them after ./run.sh: the demo on a private X
server, the lobby logged on, in the room and seated beside the bot, the frame open. The props bar
under the panel's user list shows the props the room server gave (their names); the bot's row
right-clicked, "对 TA 使用道具" and its first prop use it on him: the room server hears the use
(154/11, kind 4, the bot's id), takes it from the bag, and the prop's effect plays over his seat;
a prop picked in the bar and then his row of the list is used on him (154/4); "我的道具..." opens
the props client's window, whose "使用" uses a prop on the bot again (154/4), whose "购买" buys one
and whose "关闭" closes it. In the room, its 道具 button opens the same window; 选择 and a row of
the room's user list name the target, "使用" uses the prop on him (154/1) and its effect plays
over the screen of the one who used it. Two people at one table: a prop one uses on the other from
his menu plays over the other's seat in both frames. A show prop between two players that the room
server reports (154/24) plays its picture in the target's seat for the picture's length (3.2 s),
then his avatar comes back. Snapshots are kept in the temporary folder
(zb-frame-props-*.png).

    frame_props_road_test.py BIN_FOLDER
"""

import os
import struct
import sys
import tempfile
import threading
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

from road import RoadCase, two_in_room  # noqa: E402
from xsession import XSession, colour_share  # noqa: E402

import program_folder_copy  # noqa: E402

# The programs run from a program folder of the test's own: what they write stays out of the build's.
BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
# The maximised frame's panel: its props bar under the user list, and the bot's row (the local
# player's comes first).
BAR_BOX = (1008, 264, 260, 44)
BAR_FACE = (250, 240, 215)
BOT_ROW = (1045, 199)
EFFECT_FACE = (255, 120, 160)
SCREEN_BOX = (0, 0, 1280, 800)
SHOP_TITLE = '我的道具'
# The props client's window: the "使用" cell of its first row and its "关闭".
SHOP_USE = (214, 36)
SHOP_BUY_FOURTH = (268, 36 + 3 * 24)
ROSE = 293
# The show prop (kind 14 in the program folder's table): its seat picture's lips, and the seats'
# column at the game area's left.
KISS = 294
KISS_FACE = (225, 40, 80)
AVATAR_FACE = (250, 222, 196)
SEATS_BOX = (0, 30, 140, 760)
# The room page's 道具 (on the caption bar's 退出 spot) and the second row of its user list, 玩家3.
ROOM_PROPS_BUTTON = (1147, 46)
ROOM_USER_ROW = (965, 26 + 164)
ROOM_USER_ID = 30004


class EffectWatch(threading.Thread):
    """Grabs the whole screen, one grab after another from the moment it starts, until the effect's
    colour covers more than `share` of a grab or `limit` seconds have passed. An effect is on show
    for 1.5 s from the moment the frame hears of the use, and a grab of the whole screen takes a
    good part of that on a loaded machine: the watch starts before the use, so that the road's own
    waits cannot eat the effect's time, and only the grab that saw the effect tells it played."""

    def __init__(self, x, share, limit=20.0):
        super().__init__(daemon=True)
        self.x, self.share, self.limit = x, share, limit
        self.best, self.best_share, self.error = None, -1.0, None
        self.start()

    def run(self):
        deadline = time.monotonic() + self.limit
        try:
            while True:
                picture = self.x.grab(SCREEN_BOX)
                seen = colour_share(picture, EFFECT_FACE)
                if seen > self.best_share:
                    self.best, self.best_share = picture, seen
                if seen > self.share or time.monotonic() > deadline:
                    return
                time.sleep(0.05)
        except Exception as error:  # told by seen(), on the test's thread
            self.error = error

    def seen(self, name):
        """The largest share of the screen the effect covered in one grab, once the watch is over;
        that grab is kept as the snapshot zb-frame-props-NAME.png."""
        self.join()
        if self.error is not None:
            raise self.error
        self.best.save(os.path.join(tempfile.gettempdir(), 'zb-frame-props-%s.png' % name))
        return self.best_share


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class FramePropsRoad(RoadCase):
    prefix = 'zb-frame-props-'
    bin = BIN

    def keep(self, window, name, settle=1.0):
        self.x.snapshot(window, os.path.join(tempfile.gettempdir(), 'zb-frame-props-%s.png' % name), settle=settle)

    def bag(self):
        return self.road.room_control('props %d' % self.road.account['user_id'])

    def bot_id(self):
        """The bot's user id: the room server names the target of each use in its log."""
        for line in self.road.server_log('room'):
            words = line.split()
            if words[:1] == ['prop'] and words[2] == 'used':
                return int(words[4])
        return None

    def test_the_bar_shows_the_props_and_one_is_used_on_the_bot(self):
        road = self.road
        road.into_room()
        frame = road.sit_down(game_starts=False)
        bar = self.x.box_of(frame, BAR_BOX)
        deadline = time.monotonic() + 30
        while colour_share(self.x.grab(bar), BAR_FACE) < 0.5 and time.monotonic() < deadline:
            time.sleep(0.3)
        self.keep(frame, 'bar')
        shown = self.x.grab(bar)
        self.assertGreater(colour_share(shown, BAR_FACE), 0.5, 'no props bar under the user list')
        self.assertGreater(colour_share(shown, (80, 40, 0), fuzz=60), 0.01, 'the props bar shows no props')
        before_bag = self.bag()
        self.assertTrue(before_bag.startswith('OK 293:3'), before_bag)

        # The bot's row chosen, then its menu: 对 TA 使用道具, the first prop.
        self.x.click(frame, *BOT_ROW)
        time.sleep(0.5)
        windows = set(self.x.windows(''))
        self.x.click(frame, *BOT_ROW, button=3)
        menu = road.menus(windows)
        self.keep(menu, 'menu', settle=0.5)
        road.menu_entry(menu, [])
        submenu = road.menus(windows | {menu})
        self.keep(frame, 'submenu', settle=0.5)
        before = len(road.server_log('room'))
        watch = EffectWatch(self.x, 0.002)
        road.menu_entry(submenu, [])
        self.assertTrue(road.server_logged('room', lambda lines: any(' 154/11 37 ' in line
                                                                     for line in lines[before:])),
                        'the room server heard no use from the menu')
        record = next(bytes.fromhex(line.split()[-1]) for line in road.server_log('room')[before:]
                      if ' 154/11 37 ' in line)
        self.assertEqual(struct.unpack_from('<I', record)[0], ROSE)
        self.assertEqual(record[30], 4, 'the menu uses the prop (kind 4)')
        self.assertEqual(record[36], 1, 'the frame sent it')
        self.assertTrue(road.server_logged('room', lambda lines: any(line.startswith('prop ') and ' used %d ' % ROSE
                                                                     in line for line in lines[before:])),
                        'the room server did not use the prop')
        # Its effect over the bot's seat, on the frame.
        self.assertGreater(watch.seen('effect'), 0.002, 'no effect showed')
        self.assertTrue(self.bag().startswith('OK 293:2'), self.bag())
        bot = self.bot_id()
        self.assertIsNotNone(bot)
        self.assertEqual(struct.unpack_from('<I', record, 31)[0], bot)

        # A prop picked in the bar, then the bot's row of the list: it is used on him.
        time.sleep(2.0)
        before = len(road.server_log('room'))
        self.x.click(frame, BAR_BOX[0] + 20, BAR_BOX[1] + 10)
        self.keep(frame, 'bar-picked', settle=0.5)
        self.x.click(frame, *BOT_ROW)
        self.assertTrue(road.server_logged('room', lambda lines: any(' 154/4 60 ' in line for line in lines[before:])),
                        'the room server heard no use of the prop picked in the bar')
        record = next(bytes.fromhex(line.split()[-1]) for line in road.server_log('room')[before:]
                      if ' 154/4 60 ' in line)
        self.assertEqual(struct.unpack_from('<II', record), (ROSE, bot), 'the bar used the prop on somebody else')
        self.assertTrue(road.server_logged('room', lambda lines: any(line.startswith('prop ') and
                                                                     ' used %d %d' % (ROSE, bot) in line
                                                                     for line in lines[before:])))
        self.keep(frame, 'bar-used')

        # 我的道具... opens the props client's window; 使用 uses the first prop on the bot.
        time.sleep(2.0)
        self.x.click(frame, *BOT_ROW, button=3)
        menu = road.menus(windows)
        road.menu_entry(menu, [])
        submenu = road.menus(windows | {menu})
        road.menu_entry(submenu, ['e'] * 4)
        shop = self.x.wait_window(SHOP_TITLE, 10)
        self.assertIsNotNone(shop, 'no props window')
        self.keep(shop, 'shop')
        self.keep(frame, 'shop-over-frame')
        before = len(road.server_log('room'))
        self.x.click(shop, *SHOP_USE)
        self.assertTrue(road.server_logged('room', lambda lines: any(' 154/4 60 ' in line for line in lines[before:])),
                        'the props window used nothing')
        self.assertTrue(road.server_logged('room', lambda lines: any(line.startswith('prop ') and
                                                                     ' used %d %d' % (ROSE, bot) in line
                                                                     for line in lines[before:])))
        # 购买 on the fourth row (番茄, none held): the room server sells one, the bar shows it.
        before = len(road.server_log('room'))
        self.x.click(shop, *SHOP_BUY_FOURTH)
        self.assertTrue(road.server_logged('room', lambda lines: any(' 154/8 4 2d010000' in line
                                                                     for line in lines[before:])),
                        'the props window bought nothing')
        deadline = time.monotonic() + 10
        while not self.bag().endswith('301:1') and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertTrue(self.bag().endswith('301:1'), self.bag())
        self.keep(frame, 'bought')
        x, y, w, h = self.x.geometry(shop)
        self.x.click(shop, w - 30, h - 15)
        self.assertTrue(self.x.wait_gone(SHOP_TITLE, 10, window=shop), 'the props window stayed')

    def test_the_rooms_props_button_opens_the_props_window_and_a_prop_is_used_on_a_picked_player(self):
        """The room page's 道具 opens the same window in the lobby; 选择 and a click on a row of
        the room's user list name the target, 使用 uses the prop there (154/1) and its effect
        plays for the player who used it."""
        road = self.road
        lobby = road.into_room()
        road.click('lobby', ROOM_PROPS_BUTTON)
        shop = self.x.wait_window(SHOP_TITLE, 10)
        self.assertIsNotNone(shop, 'no props window from the room')
        x, y, w, h = self.x.geometry(shop)
        self.x.click(shop, w - 2 * 56 - 8 + 20, h - 15)  # 选择
        time.sleep(0.5)
        self.x.click(lobby, *ROOM_USER_ROW)
        time.sleep(0.5)
        self.keep(shop, 'room-shop')
        before = len(road.server_log('room'))
        watch = EffectWatch(self.x, 0.5)
        self.x.click(shop, *SHOP_USE)
        self.assertTrue(road.server_logged('room', lambda lines: any(' 154/1 60 ' in line for line in lines[before:])),
                        'the props window used nothing in the room')
        record = next(bytes.fromhex(line.split()[-1]) for line in road.server_log('room')[before:]
                      if ' 154/1 60 ' in line)
        self.assertEqual(struct.unpack_from('<II', record), (ROSE, ROOM_USER_ID))
        self.assertGreater(watch.seen('room-effect'), 0.5, 'no effect over the screen')

    def test_a_show_prop_the_room_reports_plays_in_the_targets_seat(self):
        """154/24 with the person as the target: the room relays the record to the frame, whose
        own seat plays the prop's picture once through (eight frames of 0.4 s) and then shows his
        avatar again."""
        road = self.road
        road.into_room()
        frame = road.sit_down(game_starts=False)
        seats = self.x.box_of(frame, SEATS_BOX)
        time.sleep(2.0)

        def kiss():
            return colour_share(self.x.grab(seats), KISS_FACE, fuzz=12)
        self.assertLess(kiss(), 0.0001, 'the seat shows the prop already')
        own = road.account['user_id']
        record = struct.pack('<III', KISS, own, own) + bytes(50)
        self.assertEqual(road.room_control('send 154 24 %s' % record.hex()), 'OK')
        deadline = time.monotonic() + 10
        while kiss() < 0.001 and time.monotonic() < deadline:
            time.sleep(0.1)
        shown_at = time.monotonic()
        self.keep(frame, 'seat-picture', settle=0.0)
        self.assertGreater(kiss(), 0.001, 'no prop picture in the seat')
        deadline = shown_at + 12
        while kiss() > 0.0001 and time.monotonic() < deadline:
            time.sleep(0.2)
        self.keep(frame, 'seat-back', settle=0.0)
        self.assertLess(kiss(), 0.0001, 'the seat kept the prop picture')
        self.assertGreater(colour_share(self.x.grab(seats), AVATAR_FACE, fuzz=12), 0.001, 'no avatar came back')

    def test_a_prop_used_from_one_frame_plays_its_effect_in_the_others(self):
        """Two people at one table: the second uses the first prop of his menu on the first, and
        the first's frame plays the prop's effect (154/25 through his room: he is its target)."""
        first, second = two_in_room(self.x, BIN, os.path.join(self.folder, 'demo'))
        self.road = first
        try:
            first.sit_down(game_starts=False)
            second.ignore.append(first.windows['frame'])
            frame = second.sit_down(game_starts=False)
            time.sleep(1.0)
            windows = set(self.x.windows(''))
            self.x.click(frame, *BOT_ROW, button=3)
            menu = second.menus(windows)
            second.menu_entry(menu, [])
            submenu = second.menus(windows | {menu})
            before = len(second.server_log('room'))
            second.menu_entry(submenu, [])
            self.assertTrue(second.server_logged('room', lambda lines: any(
                line.startswith('prop %d used %d %d' % (second.account['user_id'], ROSE, first.account['user_id']))
                for line in lines[before:])), 'the room server did not use the prop on the first person')
            # Each frame plays it over the target's seat: the first's own seat at the bottom of his
            # frame, the opponent's at the top of the second's. Only the first's frame has him below.
            deadline = time.monotonic() + 10
            tops = []
            while not (any(top > 400 for top in tops) and any(0 <= top < 200 for top in tops)) and \
                    time.monotonic() < deadline:
                tops = [self.top_of(w) for w in set(self.x.windows('')) - windows - {menu, submenu}]
                time.sleep(0.1)
            self.keep(frame, 'other-effect', settle=0.0)
            self.assertTrue(any(top > 400 for top in tops), "no effect showed in the first person's frame: %s" % tops)
            self.assertTrue(any(0 <= top < 200 for top in tops),
                            "no effect showed in the second person's frame: %s" % tops)
        finally:
            if second.demo is not None and second.demo.poll() is None:
                second.demo.kill()
                second.wait_end()

    def top_of(self, window):
        try:
            return self.x.geometry(window)[1]
        except RuntimeError:
            return -1  # gone again


if __name__ == '__main__':
    unittest.main()
