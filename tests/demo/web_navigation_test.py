"""The lobby's web bar, the room's system-message strip and the page tabs under Xvfb, as a person
uses them: the demo (tools/demo) on a private X server, the web test pages (tests/platform/web) on
loopback, xdotool clicks. The web bar's forum and club buttons open their pages, back, forward and
reload walk the lobby page's history (each showing of a page tells the page server); a room notice
shows in the strip and its link opens in the desktop's browser (a recording launcher), never in the
strip; the navigation bar's tabs switch between the lobby page and the room page.

    web_navigation_test.py BIN_FOLDER
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

from road import CAPTION, Road  # noqa: E402
from xsession import XSession  # noqa: E402

import program_folder_copy  # noqa: E402

# The programs run from a program folder of the test's own: what they write stays out of the build's.
BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])

# The lobby page's web bar (its left edge is the splitter's right edge, a quarter of 1280 plus 7;
# it stands below the caption and the 64-pixel control bar): the buttons' centres in the main window.
BAR_Y = CAPTION + 76
BACK, FORWARD, STOP, RELOAD, FORUM, CLUB = 346, 380, 414, 448, 491, 543
# The navigation bar's tabs at the top of the current page.
LOBBY_TAB = (38, CAPTION + 73)
ROOM_TAB = (110, CAPTION + 73)
# The room page's strip: 280 pixels from the left, 5 below the navigation bar, up to the right pane.
STRIP = (280, CAPTION + 91, 859, CAPTION + 106)
# A point of the lobby's web page, and the colour of the club's page there.
WEB_POINT = (800, CAPTION + 400)
CLUB_COLOUR = (0xc0, 0x40, 0x40)


def near(colour, wanted, fuzz=40):
    return all(abs(a - b) <= fuzz for a, b in zip(colour, wanted))


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class WebNavigation(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='zb-web-navigation-')
        self.pages_log = os.path.join(self.folder, 'pages.log')
        page_server = os.path.join(SOURCE, 'tests', 'platform', 'web', 'page_server.py')
        self.pages = subprocess.Popen([sys.executable, page_server, self.pages_log], stdout=subprocess.PIPE, text=True)
        self.port = int(self.pages.stdout.readline().split()[1])
        # The desktop's browser: a launcher that writes each argument as a line, "--" after each start.
        self.opened = os.path.join(self.folder, 'opened.txt')
        launcher = os.path.join(self.folder, 'launcher.sh')
        with open(launcher, 'w') as out:
            out.write('#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a" >> "%s"; done\necho -- >> "%s"\n'
                      % (self.opened, self.opened))
        os.chmod(launcher, stat.S_IRWXU)
        self.x = XSession().__enter__()
        os.environ['PLATFORM_BROWSER_LAUNCHER'] = launcher
        self.road = Road(self.x, BIN, os.path.join(self.folder, 'demo'))

    def tearDown(self):
        os.environ.pop('PLATFORM_BROWSER_LAUNCHER', None)
        if self.road.demo is not None and self.road.demo.poll() is None:
            self.road.demo.kill()
            self.road.wait_end()
        self.x.__exit__()
        self.pages.kill()
        self.pages.wait(10)
        self.pages.stdout.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def url(self, path):
        return 'http://127.0.0.1:%d%s' % (self.port, path)

    def requests(self):
        with open(self.pages_log) as log:
            return [line.split()[1] for line in log if line.startswith('GET ')]

    def showings(self, page):
        return sum(1 for path in self.requests() if path.startswith('/seen?' + page + '&'))

    def wait_showings(self, page, count, limit=30.0):
        deadline = time.monotonic() + limit
        while self.showings(page) < count:
            if time.monotonic() > deadline:
                self.fail('%s shown %d times, not %d: %s' % (page, self.showings(page), count, self.requests()))
            time.sleep(0.1)
        self.assertEqual(self.showings(page), count)

    def picture(self, name):
        from PIL import Image
        path = self.x.snapshot(self.road.windows['lobby'], os.path.join(self.folder, name + '.png'))
        shutil.copyfile(path, os.path.join(tempfile.gettempdir(), 'zb-web-navigation-' + name + '.png'))
        return Image.open(path).convert('RGB')

    def wait_club_page(self, name, shown, limit=30.0):
        """Waits until the club's page does (or does not) show at WEB_POINT: a tab switch repaints
        when the machine gets to it."""
        deadline = time.monotonic() + limit
        while near(self.picture(name).getpixel(WEB_POINT), CLUB_COLOUR) != shown:
            self.assertLess(time.monotonic(), deadline, '%s: the club page %s' % (
                name, 'did not show' if shown else 'stayed'))
            time.sleep(0.3)

    def bar(self, x):
        self.road.click('lobby', (x, BAR_Y))

    def wait_bar(self, limit=60.0):
        """Waits until the web bar shows its buttons: the bar's strip drawn, in many colours, and
        still."""
        box = self.x.box_of(self.road.windows['lobby'], (BACK - 20, BAR_Y - 10, CLUB - BACK + 40, 20))
        deadline = time.monotonic() + limit
        while True:
            if self.x.wait_still(box, 5):
                colours = self.x.grab(box).getcolors(64)
                if colours is None or len(colours) > 8:
                    return
            self.assertLess(time.monotonic(), deadline, 'the web bar did not show')

    def starts(self, count, limit=30.0):
        deadline = time.monotonic() + limit
        while True:
            try:
                with open(self.opened) as log:
                    lines = log.read().splitlines()
            except OSError:
                lines = []
            starts, current = [], []
            for line in lines:
                if line == '--':
                    starts.append(current)
                    current = []
                else:
                    current.append(line)
            if len(starts) >= count or time.monotonic() > deadline:
                return starts
            time.sleep(0.1)

    def test_the_web_bar_the_strip_and_the_tabs(self):
        road = self.road
        road.start()
        road.logon_window()
        data = os.path.join(road.folder, 'first', 'config', 'Vantorio')
        with open(os.path.join(data, 'CorvaneRes.ini'), 'ab') as options:
            options.write(b'[RoomOpt]\r\nShowTopAd=1\r\n')
        with open(os.path.join(data, 'NavigationV2.ini'), 'wb') as navigation:
            navigation.write(('[Browser_Btn]\r\nBBS=%s\r\nConfra=%s\r\n'
                              % (self.url('/history2.html?bbs'), self.url('/history3.html?club'))).encode('gbk'))
        road.log_on()
        road.lobby()
        self.wait_bar()

        # The forum and club pages, then back, forward and reload through the page's history.
        self.bar(FORUM)
        self.wait_showings('history2', 1)
        self.bar(CLUB)
        self.wait_showings('history3', 1)
        self.bar(BACK)
        self.wait_showings('history2', 2)
        self.bar(FORWARD)
        self.wait_showings('history3', 2)
        self.bar(RELOAD)
        self.wait_showings('history3', 3)
        self.bar(STOP)  # nothing loads: nothing to stop, nothing breaks
        self.wait_club_page('lobby', True)

        # A room with the strip; a notice with a link shows in it. Opening the tree shows the
        # game's page of the demo's web site: the club's page is asked for again before the room.
        road.game_tree()
        self.bar(CLUB)
        self.wait_showings('history3', 4)
        road.enter_room()
        notice = '【系统消息】<b>欢迎</b> <font color="#ff0000">今晚比赛</font> <a href="%s">报名</a><br>' % (
            self.url('/history1.html?strip'))
        self.assertEqual(road.room_control('short 18 ' + (b'\x01' + notice.encode('gbk') + b'\0').hex()), 'OK')
        deadline = time.monotonic() + 30
        while True:
            strip = self.picture('room').crop(STRIP)
            red = [(x, y) for x in range(strip.width) for y in range(strip.height)
                   if near(strip.getpixel((x, y)), (255, 0, 0), 60)]
            blue = [(x, y) for x in range(strip.width) for y in range(strip.height)
                    if near(strip.getpixel((x, y)), (0, 0, 238), 60)]
            if red and blue:
                break
            self.assertLess(time.monotonic(), deadline, 'the notice did not show in the strip')
            time.sleep(0.5)
        self.assertGreater(min(x for x, _ in red), 100, 'the line is right-aligned')

        # Its link opens outside, as one argument, and the strip keeps its page.
        link = (STRIP[0] + sum(x for x, _ in blue) // len(blue), STRIP[1] + sum(y for _, y in blue) // len(blue))
        road.click('lobby', link)
        self.assertEqual(self.starts(1), [[self.url('/history1.html?strip')]])
        time.sleep(1.0)
        self.assertNotIn('/history1.html?strip', self.requests())
        after = self.picture('room-after').crop(STRIP)
        self.assertTrue(any(near(after.getpixel((x, y)), (255, 0, 0), 60) for x, y in red[:20]))

        # The tabs: the lobby page with the club's page, then the room page again.
        road.click('lobby', LOBBY_TAB)
        self.wait_club_page('lobby-tab', True)
        road.click('lobby', ROOM_TAB)
        self.wait_club_page('room-tab', False)

        road.leave_room()
        road.quit()
        code, output = road.wait_end()
        self.assertEqual(code, 0, output)


if __name__ == '__main__':
    unittest.main()
