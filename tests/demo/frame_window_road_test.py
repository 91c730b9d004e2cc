"""The frame's window and chat under Xvfb, as a person uses them after ./run.sh: the demo on a
private X server, the lobby logged on, in the room and seated, the frame open (maximised). Its
restore button gives the normal window, the caption held and dragged moves it, a double click on
the caption maximises it again; a line typed in Chinese into the chat input and sent with Enter
reaches the room server in GBK, shows in the chat, and leaves the input empty. A frame has no link
only when it was started alone (the game's name and nothing more: one with the room's channel ends
with it): a Chinese line typed there and sent with Enter stays in the input. Snapshots are kept in
the temporary folder (zb-frame-window-*.png) for a look.

    frame_window_road_test.py BIN_FOLDER
"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

from road import RoadCase  # noqa: E402
from xsession import XSession, changed_share, colour_share  # noqa: E402

import program_folder_copy  # noqa: E402

# The programs run from a program folder of the test's own: what they write stays out of the build's.
BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
# The frame's caption buttons (restore, at the maximised window's top right) and a free point of
# its caption strip; the panel's chat input and the box of its text.
RESTORE_BUTTON = (1238, 12)
CAPTION_POINT = (500, 10)
CHAT_INPUT = (1120, 785)
INPUT_TEXT_BOX = (1016, 777, 200, 16)
LINE = '你好，朋友'


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class FrameWindowRoad(RoadCase):
    prefix = 'zb-frame-window-'
    bin = BIN

    def keep(self, window, name):
        self.x.snapshot(window, os.path.join(tempfile.gettempdir(), 'zb-frame-window-%s.png' % name), settle=1.0)

    def wait_geometry(self, window, test, limit=10.0):
        deadline = time.monotonic() + limit
        while True:
            geometry = self.x.geometry(window)
            if test(geometry) or time.monotonic() > deadline:
                return geometry
            time.sleep(0.2)

    def test_the_frame_moves_restores_maximises_and_sends_chinese(self):
        road = self.road
        road.into_room()
        frame = road.sit_down(game_starts=False)
        maximised = self.wait_geometry(frame, lambda g: g[:2] == (0, 0))
        self.keep(frame, 'maximised')

        # Restore, then a held drag of the caption: the window follows the pointer.
        self.x.click(frame, *RESTORE_BUTTON)
        restored = self.wait_geometry(frame, lambda g: g != maximised)
        self.assertNotEqual(restored, maximised, 'the restore button did not restore the frame')
        time.sleep(0.5)
        self.x.xdotool('mousemove', str(CAPTION_POINT[0]), str(CAPTION_POINT[1]), 'sleep', '0.2', 'mousedown', '1',
                       'sleep', '0.3', 'mousemove', str(CAPTION_POINT[0] + 20), str(CAPTION_POINT[1] + 20),
                       'sleep', '0.1', 'mousemove', str(CAPTION_POINT[0] + 100), str(CAPTION_POINT[1] + 100),
                       'sleep', '0.3', 'mouseup', '1')
        moved = self.wait_geometry(frame, lambda g: g[:2] == (100, 100))
        self.assertEqual(moved[:2], (100, 100), 'the caption drag did not move the frame')
        self.keep(frame, 'moved')

        # A double click on the caption maximises it again.
        self.x.double_click(frame, *CAPTION_POINT)
        again = self.wait_geometry(frame, lambda g: g == maximised)
        self.assertEqual(again, maximised, 'the caption double click did not maximise the frame')

        # A Chinese line typed and sent with Enter reaches the room in GBK; the input is empty again.
        before = len(road.server_log('room'))
        self.x.click(frame, *CHAT_INPUT)
        self.x.xdotool('type', '--delay', '150', LINE)
        self.x.xdotool('key', 'Return')
        wanted = LINE.encode('gbk').hex()
        self.assertTrue(road.server_logged('room', lambda lines: any(wanted in line for line in lines[before:])),
                        'the room server got no line %s' % LINE)
        box = self.x.box_of(frame, INPUT_TEXT_BOX)
        deadline = time.monotonic() + 10
        while colour_share(self.x.grab(box), (0, 0, 0)) > 0.001 and time.monotonic() < deadline:
            time.sleep(0.2)
        self.keep(frame, 'chat')
        self.assertLessEqual(colour_share(self.x.grab(box), (0, 0, 0)), 0.001, 'the sent line stayed in the input')

    def test_a_line_typed_into_a_frame_without_its_link_stays_in_the_input(self):
        env = self.x.environment(XDG_CONFIG_HOME=os.path.join(self.folder, 'alone'),
                                 PLATFORM_SESSION='frame-alone-%d' % os.getpid())
        env.setdefault('ASAN_OPTIONS', 'detect_leaks=0')
        frame = subprocess.Popen([os.path.join(BIN, 'frame'), 'Tictac'], env=env, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            window = self.x.wait_window('井字棋', 60)
            self.assertIsNotNone(window, 'the frame did not show')
            self.wait_geometry(window, lambda g: g[:2] == (0, 0), limit=20)
            box = self.x.box_of(window, INPUT_TEXT_BOX)
            self.x.click(window, *CHAT_INPUT)
            empty = self.x.grab(box)
            self.x.xdotool('type', '--delay', '150', LINE)
            self.assertTrue(self.x.wait_change(box, empty, share=0.05), 'the typed line does not show in the input')
            self.assertTrue(self.x.wait_still(box))
            typed = self.x.grab(box)
            self.x.xdotool('key', 'Return')
            time.sleep(1.5)
            self.keep(window, 'alone')
            kept = self.x.grab(box)
            # The same line (the caret may have blinked in between): nothing cut, nothing gone.
            self.assertGreater(changed_share(kept, empty), 0.05, 'the line typed without a link left the input')
            self.assertLess(changed_share(kept, typed), 0.01, 'the line typed without a link changed in the input')
        finally:
            frame.kill()
            frame.wait(30)


if __name__ == '__main__':
    unittest.main()
