"""Escape after a navigation-bar button under Xvfb, as a person presses it: the demo (tools/demo) on
a private X server, xdotool clicks and keys. The caption's web menu is opened once and closed with
Escape, so the navigation bar knows its entries; the web menu's entry ids start at 1, the ids of
Enter and Escape in a dialog. Then a click on the bar's lobby button leaves the keyboard with the
bar, and Escape goes to the bar as its cancel command: it must open no menu entry (no page asked
for, no window) however the bar reads its commands. A snapshot is kept in the temporary folder
(zb-web-menu-escape.png) for a look.

    web_menu_escape_test.py BIN_FOLDER
"""

import os
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

from demo import navigation, write_ini  # noqa: E402
from road import CAPTION, MENU_BUTTON, WEB_PAGE_BOX, RoadCase  # noqa: E402
from xsession import XSession  # noqa: E402

import program_folder_copy  # noqa: E402

# The programs run from a program folder of the test's own: what they write stays out of the build's.
BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
# The navigation bar's lobby button at the top of the lobby page.
LOBBY_TAB = (38, CAPTION + 73)
# The page of the web menu's entry 1 (the entry whose id is that of the cancel command) and of
# entry 0 (the id of the OK command).
ENTRY_PAGES = ('/demo/help?menu-entry-0', '/demo/help?menu-entry-1')


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class WebMenuEscape(RoadCase):
    prefix = 'zb-web-menu-escape-'
    bin = BIN

    def requests(self):
        return [line.split()[1] for line in self.road.server_log('pages') if line.startswith('GET ')]

    def titled_windows(self):
        return set(self.x.windows('.+'))

    def test_escape_after_a_bar_button_opens_no_menu_entry(self):
        road = self.road
        road.start()
        road.logon_window()
        # The demo's web menu with pages behind its first two entries (the file is read at each
        # showing of the menu).
        site = 'http://127.0.0.1:%d' % road.read_servers()['pages_port']
        sections = navigation(site)
        sections['Menu'].update({'MenuName0': '帮助零', 'MenuUrl0': site + ENTRY_PAGES[0],
                                 'MenuName1': '帮助一', 'MenuUrl1': site + ENTRY_PAGES[1]})
        write_ini(os.path.join(road.folder, 'first', 'config', 'Vantorio', 'NavigationV2.ini'), sections)
        road.log_on()
        lobby = road.lobby()
        self.assertTrue(road.server_saw('pages', 'GET /CorvaneJump/Corvaneopen/', 30), 'no home page')
        self.x.wait_still(self.x.box_of(lobby, WEB_PAGE_BOX))

        # The caption's web menu shows the entries; Escape closes it, choosing none.
        before = set(self.x.windows(''))
        road.click('lobby', MENU_BUTTON)
        menu = road.menus(before)
        self.x.xdotool('key', 'Escape')
        self.assertTrue(self.x.wait_gone('.*', 5, menu), 'Escape did not close the web menu')

        # The bar's lobby button, then Escape, then Enter: the keys go to the bar, and neither
        # opens an entry.
        windows = self.titled_windows()
        asked = len(self.requests())
        road.click('lobby', LOBBY_TAB)
        time.sleep(0.5)
        self.x.xdotool('key', 'Escape')
        time.sleep(0.5)
        self.x.xdotool('key', 'Return')
        time.sleep(3.0)
        shot = self.x.snapshot(lobby, os.path.join(tempfile.gettempdir(), 'zb-web-menu-escape.png'))
        self.assertTrue(os.path.exists(shot))
        later = self.requests()[asked:]
        for page in ENTRY_PAGES:
            self.assertNotIn(page, later, 'a key of the bar opened a menu entry')
        self.assertEqual(self.titled_windows() - windows, set(), 'a window opened')

        # The entry chosen from the menu does open its page: the page server and the road see it.
        before = set(self.x.windows(''))
        road.click('lobby', MENU_BUTTON)
        x, y, w, _ = self.x.geometry(road.menus(before))
        self.x.xdotool('mousemove', x + w // 2, y + 12 + 24)  # an entry every 24 pixels
        time.sleep(0.3)
        self.x.xdotool('click', 1)
        self.assertTrue(road.server_saw('pages', 'GET ' + ENTRY_PAGES[1], 30), 'the chosen entry did not open')

        road.quit()
        code, output = road.wait_end()
        self.assertEqual(code, 0, output)


if __name__ == '__main__':
    unittest.main()
