"""Two demo lobbies under Xvfb, as two people use them after ./run.sh and ./run.sh --second: both
enter the sample game's room; the second invites the first to a voice call from the user menu of
the room's user list ("邀请语聊"), the first answers ("接听"), both agents log on to the demo's SIP
proxy (kamailio) and talk ("通话中..."), the first hangs up ("挂机") and the second's window says the call
ended. Then the first transfers coins to a user of the room from the user menu ("金币转帐..."),
the receiver filled in, "1,000" typed. The room server's and the proxy's logs are checked, and
snapshots are kept in the temporary folder (zb-voice-road-*.png) for a look.

    voice_road_test.py BIN_FOLDER
"""

import os
import shutil
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

from road import CAPTION, Road, RoadError  # noqa: E402
from xsession import XSession  # noqa: E402

import program_folder_copy  # noqa: E402

# The programs run from a program folder of the test's own: what they write stays out of the build's.
BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
VOICE_TITLE = '语音聊天'
TRANSFER_TITLE = '金币转帐'
# The question that confirms a transfer's amount and receiver before the coins leave.
TRANSFER_QUESTION_TITLE = '金币转账提示:'
# The room's user list on the main window: its scroll thumb at the top, and the row of the last
# user once the list has been scrolled to its end (the other demo lobby came last; the list ends a
# row higher since the caption took its height from the page), and the list's rows.
LIST_THUMB = (1270, CAPTION + 180)
LIST_BOX = (900, CAPTION + 150, 300, 210)
LAST_ROW = (960, CAPTION + 354)
OTHER_ROW = (960, CAPTION + 164)
# Items of the user menu for another user, from the point it opened at.
MENU_INVITE = (46, 257)
MENU_TRANSFER = (54, 323)
# The voice window's buttons where they show: 接听 (answer), 挂机 (hang up), 关闭 (close).
VOICE_ANSWER = (100, 129)
VOICE_BUTTON = (153, 128)
# The transfer window's amount edit and its 转帐 button.
TRANSFER_AMOUNT = (227, 187)
TRANSFER_OK = (157, 272)


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class VoiceRoad(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='zb-voice-road-')
        self.x = XSession().__enter__()
        demo = os.path.join(self.folder, 'demo')
        self.first = Road(self.x, BIN, demo)
        self.second = None
        self.demo = demo

    def tearDown(self):
        for road in (self.second, self.first):
            if road is not None and road.demo is not None and road.demo.poll() is None:
                road.demo.kill()
                road.wait_end()
        self.x.__exit__()
        shutil.rmtree(self.folder, ignore_errors=True)

    def keep(self, window, name):
        """A snapshot of the window for a look, kept beside the other test pictures."""
        shot = self.x.snapshot(window, os.path.join(self.folder, name + '.png'))
        shutil.copyfile(shot, os.path.join(tempfile.gettempdir(), 'zb-voice-road-' + name + '.png'))

    def scroll_list_to_end(self, lobby):
        """The list's scroll thumb dragged to the bottom with the mouse held (a left click on a
        row would open that user's card); done once the list shows its last rows."""
        self.x.xdotool('windowraise', lobby)
        rows = self.x.box_of(lobby, LIST_BOX)
        before = self.x.grab(rows)
        self.x.xdotool('mousemove', '--window', lobby, *LIST_THUMB)
        time.sleep(0.2)
        self.x.xdotool('mousedown', 1)
        time.sleep(0.2)
        self.x.xdotool('mousemove', '--window', lobby, LIST_THUMB[0], LIST_THUMB[1] + 150)
        time.sleep(0.2)
        self.x.xdotool('mousemove', '--window', lobby, LIST_THUMB[0], LIST_THUMB[1] + 300)
        time.sleep(0.2)
        self.x.xdotool('mouseup', 1)
        self.assertTrue(self.x.wait_change(rows, before, 30), 'the list did not scroll')
        self.x.wait_still(rows)

    def menu_item(self, road, row, item):
        """The user menu of a row of the room's user list, and one of its items."""
        lobby = road.windows['lobby']
        self.x.xdotool('windowraise', lobby)
        self.x.xdotool('mousemove', '--window', lobby, *row)
        time.sleep(0.2)
        self.x.xdotool('click', 3)
        # The menu opens below and to the right of the pointer.
        self.assertTrue(self.x.wait_menu(self.x.box_of(lobby, (row[0] + 5, row[1] + 5, 120, 120)), 30),
                        'the user menu did not open')
        self.x.xdotool('mousemove_relative', '--', *item)
        time.sleep(0.3)
        self.x.xdotool('click', 1)

    def new_window(self, title, known, limit=60.0):
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            found = [w for w in self.x.windows(title) if w not in known]
            if found:
                return found[0]
            time.sleep(0.2)
        raise RoadError('no new %s window' % title)

    def proxy_saw(self, text, limit=60.0):
        path = os.path.join(self.demo, 'servers', 'sip.log')
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            with open(path, encoding='utf-8') as log:
                if text in log.read():
                    return True
            time.sleep(0.2)
        return False

    def enter(self, road):
        road.logon_window()
        road.log_on()
        road.lobby()
        road.game_tree()
        road.enter_room()

    def test_a_voice_call_between_two_lobbies_and_a_transfer(self):
        self.first.start()
        self.enter(self.first)
        self.second = Road(self.x, BIN, self.demo, second=True, ignore=[self.first.windows['lobby']])
        self.second.start()
        self.enter(self.second)
        ids = [road.account['user_id'] for road in (self.first, self.second)]

        # The second invites the first, the last user of his list.
        lobby = self.second.windows['lobby']
        self.scroll_list_to_end(lobby)
        self.menu_item(self.second, LAST_ROW, MENU_INVITE)
        self.assertTrue(self.second.server_saw('room', 'voip invite %d %d' % (ids[1], ids[0]), 60))
        calling = self.new_window(VOICE_TITLE, [])
        invited = self.new_window(VOICE_TITLE, [calling])
        self.keep(invited, 'invited')

        # The first answers: both log on and talk.
        self.x.xdotool('windowraise', invited)
        self.x.click(invited, *VOICE_ANSWER)
        self.assertTrue(self.first.server_saw('room', 'voip answer %d %d 1' % (ids[0], ids[1]), 60))
        for road in (self.first, self.second):
            self.assertTrue(self.proxy_saw('register 9%06d ok' % road.account['user_id']))
        self.assertTrue(self.proxy_saw('call 9%06d 9%06d' % (ids[1], ids[0])), 'the caller called')
        self.assertTrue(self.proxy_saw('dialog start 9%06d 9%06d' % (ids[1], ids[0])), 'the invited side answered')
        time.sleep(1.0)
        self.keep(invited, 'talking')

        # The first hangs up; the second's window says so and closes.
        self.x.click(invited, *VOICE_BUTTON)
        self.assertTrue(self.first.server_saw('room', 'voip hangup %d %d' % (ids[0], ids[1]), 60))
        self.assertTrue(self.x.wait_gone(VOICE_TITLE, 30, invited), 'the hung-up window closes')
        self.assertTrue(self.proxy_saw('unregister 9%06d' % ids[1]), 'the caller logged off')
        self.x.xdotool('windowraise', calling)
        self.keep(calling, 'ended')
        self.x.click(calling, *VOICE_BUTTON)
        self.assertTrue(self.x.wait_gone(VOICE_TITLE, 30, calling))

        # The first transfers a thousand coins to 玩家3 from the user menu.
        self.menu_item(self.first, OTHER_ROW, MENU_TRANSFER)
        transfer = self.new_window(TRANSFER_TITLE, [])
        self.x.click(transfer, *TRANSFER_AMOUNT)
        self.x.xdotool('type', '--delay', 60, '1,000')
        self.x.click(transfer, *TRANSFER_OK)
        question = self.new_window(TRANSFER_QUESTION_TITLE, [], 30)
        time.sleep(0.5)
        self.assertFalse(any(' 152/58 ' in line for line in self.first.server_log('room')),
                         'nothing leaves before the question is answered')
        self.keep(question, 'transfer-question')
        self.x.xdotool('key', 'Return')  # 是, the box's default
        self.assertTrue(self.first.server_logged('room', lambda lines: any(
            ' 152/58 ' in line and 'e8030000' in line for line in lines), 60), 'a thousand coins sent')
        time.sleep(1.0)
        self.keep(transfer, 'transfer')


if __name__ == '__main__':
    unittest.main()
