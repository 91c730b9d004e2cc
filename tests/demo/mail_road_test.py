"""Two people mail each other in the demo under Xvfb, as they would after ./run.sh and ./run.sh
--second: both lobbies enter the room; a service mail's notice opens the first person's mail box,
whose compose button writes demo2 a mail with 300 coins; the second person gets the new-mail
notice, opens the mail box by its link, reads the mail (the read mark goes out after two seconds),
takes the coins and deletes it. xdotool clicks and types, the boxes are answered with Enter, the
room server's mail store is looked at, and the windows are snapshot into the test's folder.

    mail_road_test.py BIN_FOLDER
"""

import os
import shutil
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

from road import Road  # noqa: E402
from xsession import XSession  # noqa: E402

import program_folder_copy  # noqa: E402

# The programs run from a program folder of the test's own: what they write stays out of the build's.
BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
TOAST_TITLE = '系统消息：'
MAIL_BOX_TITLE = '邮件'
COMPOSE_TITLE = '写邮件'
TOAST_LINK = (60, 56)
FIRST_ROW = (100, 56)
TAKE_BUTTON, DELETE_BUTTON, COMPOSE_BUTTON = (37, 402), (90, 402), (246, 402)
RECIPIENT, TITLE, COINS, SEND = (150, 45), (150, 72), (214, 286), (234, 342)


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class MailRoad(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='zb-mail-road-')
        self.x = XSession().__enter__()
        self.first = Road(self.x, BIN, self.folder)
        self.second = None

    def tearDown(self):
        for road in (self.second, self.first):
            if road is not None and road.demo is not None and road.demo.poll() is None:
                road.interrupt()
        self.x.__exit__(None, None, None)
        if not os.environ.get('ZB_KEEP'):
            shutil.rmtree(self.folder, ignore_errors=True)

    def own_window(self, road, title, limit=20.0):
        """The window of that title which is not the other lobby's."""
        others = [w for r in (self.first, self.second) if r is not road for w in r.windows.values()]
        window = self.x.wait_window(title, limit, others + road.ignore)
        self.assertIsNotNone(window, '%s: no window %s' % (road.account['account'], title))
        return window

    def click(self, window, point):
        # The windows before the click: a box it opens is a new one.
        self.before = self.x.windows('.*')
        self.x.xdotool('windowraise', window)
        self.x.click(window, *point)

    def answer(self, road, title, text):
        """The box that says `text` (its caption `title`) comes on screen after the last click,
        Enter presses its default button, and it goes (the lobby wrote it in no log: the server's
        store tells what the button did)."""
        box = self.x.wait_window(title, 60, self.before)
        self.assertIsNotNone(box, '%s: no box %r' % (road.account['account'], text))
        self.x.xdotool('key', 'Return')
        self.assertTrue(self.x.wait_gone(title, 30, box), 'the box %r stayed' % text)

    def wait_sent(self, road, command, limit=20.0):
        return road.server_saw('room', 'conn %s %s' % (road.conn, command), limit)

    def test_two_people_mail_each_other_coins(self):
        first = self.first
        first.start()
        first.read_servers()
        first.logon_window()
        first.log_on()
        lobby = first.lobby()
        self.second = second = Road(self.x, BIN, self.folder, second=True, ignore=[lobby])
        second.start()
        second.logon_window()
        second.log_on()
        second.ignore.append(second.lobby())
        for road in (first, second):
            road.game_tree()
            road.enter_room()

        # A service mail's notice: its link asks for the mail and the mail box shows it.
        self.assertEqual(first.room_control('sendmail 20101 1'), 'OK 1')
        toast = self.own_window(first, TOAST_TITLE)
        self.click(toast, TOAST_LINK)
        self.assertTrue(self.wait_sent(first, '152/83'))
        box = self.own_window(first, MAIL_BOX_TITLE)
        first.windows['mailbox'] = box
        self.x.snapshot(box, os.path.join(self.folder, 'mailbox-first.png'))

        # The compose button: demo2, a title and 300 coins, sent and confirmed.
        self.click(box, COMPOSE_BUTTON)
        compose = self.own_window(first, COMPOSE_TITLE)
        first.windows['compose'] = compose
        self.click(compose, RECIPIENT)
        self.x.xdotool('type', '--delay', '60', 'demo2')
        self.click(compose, TITLE)
        self.x.xdotool('type', '--delay', '60', 'coins')
        self.click(compose, COINS)
        self.x.xdotool('key', 'End', 'BackSpace', 'BackSpace')
        self.x.xdotool('type', '--delay', '60', '300')
        self.x.snapshot(compose, os.path.join(self.folder, 'compose.png'))
        self.click(compose, SEND)
        self.answer(first, '提示:', '确实要发送邮件吗？')
        self.assertTrue(self.wait_sent(first, '152/81'))
        self.assertTrue(first.room_control('mails 20102').startswith('OK 1 2:demo:0:0:0:300'),
                        first.room_control('mails 20102'))
        self.answer(first, '提示', '邮件已发送成功')
        self.assertTrue(self.x.wait_gone(COMPOSE_TITLE, 10, compose), 'a sent mail hides the compose window')

        # The second person: the notice, its link, the mail read after two seconds, the coins
        # taken, the mail deleted.
        toast = self.own_window(second, TOAST_TITLE)
        self.click(toast, TOAST_LINK)
        self.assertTrue(self.wait_sent(second, '152/83'))
        box = self.own_window(second, MAIL_BOX_TITLE)
        second.windows['mailbox'] = box
        # The list fills when the room's answer comes; a person clicks the row again until it reads.
        for _ in range(3):
            self.click(box, FIRST_ROW)
            if self.wait_sent(second, '152/85 4 02000000', 10):
                break
        self.assertTrue(self.wait_sent(second, '152/85 4 02000000'))
        self.x.snapshot(box, os.path.join(self.folder, 'mailbox-second.png'))
        self.click(box, TAKE_BUTTON)
        self.assertTrue(self.wait_sent(second, '152/86 4 02000000'))
        self.answer(second, TOAST_TITLE, '附件已收取，请查收！')
        self.click(box, FIRST_ROW)
        self.click(box, DELETE_BUTTON)
        self.answer(second, '提示', '确实要删除所选邮件吗?')
        self.assertTrue(self.wait_sent(second, '152/87 4 02000000'))
        deadline = time.monotonic() + 10
        while second.room_control('mails 20102') != 'OK 0' and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertEqual(second.room_control('mails 20102'), 'OK 0')


if __name__ == '__main__':
    unittest.main()
