"""The main window's skinned caption under Xvfb, as a person uses it after ./run.sh: the demo
(tools/demo) on a private X server with a tray host (trayer), xdotool clicks and drags. The
caption's menu button opens the menu of the demo's NavigationV2.ini, whose coin entries open the
safe box and the transfer window; the service button opens the service menu; the window buttons
restore and maximise the lobby with its layout, the caption drags the restored window and a double
click maximises it again; minimised, the tray icon's double click brings it back; the close button
quits the lobby, and with it the demo. Snapshots are kept in the temporary folder
(zb-caption-*.png) for a look.

    caption_test.py BIN_FOLDER
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

from road import CAPTION, MAIN_TITLE, Road  # noqa: E402
from xsession import XSession  # noqa: E402

import program_folder_copy  # noqa: E402

# The programs run from a program folder of the test's own: what they write stays out of the build's.
BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
SAFE_BOX_TITLE = '保险柜操作'
TRANSFER_TITLE = '金币转帐'
TRAY_TIP = 'Vantorio'
RESTORED = (800, 540)  # the main window's least size, where it was made


def buttons(width):
    """The caption buttons' centres in a window that wide: menu, service, minimise, maximise, close."""
    widths = (26, 26, 26, 26, 30)
    right, centres = width - 4, []
    for index in reversed(range(5)):
        centres.append((right - widths[index] // 2, CAPTION // 2))
        right -= widths[index] + (8 if index == 2 else 0)
    return dict(zip(('close', 'maximise', 'minimise', 'service', 'menu'), centres))


@unittest.skipUnless(XSession.available() and shutil.which('trayer'), 'Xvfb, xdotool, ImageMagick or trayer is missing')
class Caption(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='zb-caption-')
        self.x = XSession().__enter__()
        self.tray = subprocess.Popen(['trayer', '--edge', 'bottom', '--align', 'left', '--height', '32'],
                                     env=self.x.environment(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.road = Road(self.x, BIN, os.path.join(self.folder, 'demo'))

    def tearDown(self):
        if self.road.demo is not None and self.road.demo.poll() is None:
            self.road.demo.kill()
            self.road.wait_end()
        self.tray.kill()
        self.tray.wait(10)
        self.x.__exit__()
        shutil.rmtree(self.folder, ignore_errors=True)

    def keep(self, name):
        shot = self.x.snapshot(self.road.windows['lobby'], os.path.join(self.folder, name + '.png'))
        shutil.copyfile(shot, os.path.join(tempfile.gettempdir(), 'zb-caption-' + name + '.png'))
        return shot

    def all_windows(self):
        """The visible windows without a title, as pop-up menus are."""
        return set(self.x.windows(''))

    def new_menus(self, before, limit=10.0):
        """The pop-up menus that show besides the windows `before`, once some do (the web page's
        host makes untitled windows of its own, partly off the screen or a pixel small)."""
        return [self.road.menus(before, limit)]

    def caption_click(self, name):
        width = self.x.geometry(self.road.windows['lobby'])[2]
        self.road.click('lobby', buttons(width)[name])

    def pick_from_caption_menu(self, sub_item, title):
        """The menu button, the coin services' entry (its sub-menu opens under the pointer), and
        the sub-menu's entry: the window of that title shows."""
        before = self.all_windows()
        self.caption_click('menu')
        menu = self.new_menus(before)[0]
        x, y, w, _ = self.x.geometry(menu)
        # It opens at the button's left edge, below it.
        self.assertEqual((x, y), (buttons(1280)['menu'][0] - 13, CAPTION // 2 + 10))
        self.x.xdotool('mousemove', x + w // 2, y + 12)
        sub = self.new_menus(before | {menu})[0]
        sx, sy, sw, _ = self.x.geometry(sub)
        # Two entries of about 24 pixels with a separator between them.
        self.x.xdotool('mousemove', sx + sw // 2, sy + 12)
        self.x.xdotool('mousemove', sx + sw // 2, sy + (12 if sub_item == 0 else 45))
        time.sleep(0.3)
        self.x.xdotool('click', 1)
        window = self.x.wait_window(title, 20)
        self.assertIsNotNone(window, '%s did not show' % title)
        return window

    def test_the_caption_as_a_person_uses_it(self):
        road = self.road
        road.start()
        road.logon_window()
        road.log_on()
        lobby = road.lobby()
        time.sleep(1.0)
        self.assertEqual(self.x.geometry(lobby)[2:], (1280, 800))
        self.keep('maximised')

        # The coin services from the caption's menu: the safe box, then the transfer window.
        safe_box = self.pick_from_caption_menu(0, SAFE_BOX_TITLE)
        self.x.snapshot(safe_box, os.path.join(tempfile.gettempdir(), 'zb-caption-safebox.png'))
        self.x.xdotool('windowactivate', safe_box, check=False)
        self.x.xdotool('key', 'Escape')
        self.assertTrue(self.x.wait_gone(SAFE_BOX_TITLE, 10))
        transfer = self.pick_from_caption_menu(1, TRANSFER_TITLE)
        self.x.xdotool('key', 'Escape')
        self.assertTrue(self.x.wait_gone(TRANSFER_TITLE, 10, transfer))

        # The service button's menu opens under it; Escape closes it again.
        before = self.all_windows()
        self.caption_click('service')
        service = self.new_menus(before)
        self.x.xdotool('key', 'Escape')
        self.assertTrue(all(self.x.wait_gone('.*', 5, w) for w in service))

        # Restored: the least size, the control bar across it; the caption drags it.
        self.caption_click('maximise')
        deadline = time.monotonic() + 10
        while self.x.geometry(lobby)[2:] != RESTORED and time.monotonic() < deadline:
            time.sleep(0.2)
        x, y, w, h = self.x.geometry(lobby)
        self.assertEqual((w, h), RESTORED)
        self.keep('restored')
        # Screen points: the window moves under the held pointer.
        self.x.xdotool('mousemove', x + 300, y + CAPTION // 2)
        self.x.xdotool('mousedown', 1)
        for step in range(1, 6):
            time.sleep(0.1)
            self.x.xdotool('mousemove', x + 300 + 10 * step, y + CAPTION // 2 + 8 * step)
        self.x.xdotool('mouseup', 1)
        time.sleep(0.5)
        self.assertEqual(self.x.geometry(lobby)[:2], (x + 50, y + 40))

        # A double click on the caption maximises it again, its layout as before.
        self.x.double_click(lobby, 300, CAPTION // 2)
        deadline = time.monotonic() + 10
        while self.x.geometry(lobby) != (0, 0, 1280, 800) and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertEqual(self.x.geometry(lobby), (0, 0, 1280, 800))
        self.keep('maximised-again')

        # Minimised, the lobby is gone from the screen; the tray icon's double click brings it back.
        self.caption_click('minimise')
        self.assertTrue(self.x.wait_gone(MAIN_TITLE, 10))
        icon = self.x.wait_window(TRAY_TIP, 20)
        self.assertIsNotNone(icon, 'the tray icon did not dock')
        ix, iy, iw, ih = self.x.geometry(icon)
        self.x.xdotool('mousemove', ix + iw // 2, iy + ih // 2)
        time.sleep(0.2)
        self.x.xdotool('click', '--repeat', 2, '--delay', 80, 1)
        self.assertEqual(self.x.wait_window(MAIN_TITLE, 10), lobby)
        # It comes back as it went, maximised: the close button is found where that size puts it.
        deadline = time.monotonic() + 10
        while self.x.geometry(lobby) != (0, 0, 1280, 800) and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertEqual(self.x.geometry(lobby), (0, 0, 1280, 800))
        time.sleep(0.5)

        # The close button quits the lobby; the demo ends with it.
        self.caption_click('close')
        self.assertTrue(self.x.wait_gone(MAIN_TITLE, 15, lobby))
        code, output = road.wait_end()
        self.assertEqual(code, 0, output)


if __name__ == '__main__':
    unittest.main()
