"""The installed programs, their prefix read-only: the build installed into a prefix of the test's
own (`cmake --install`), every write bit taken off it, and the demo's servers on loopback with the
lobby started from the install's launcher (bin/zebulo) on a private Xvfb: the log-on window, the
log-on, the game tree, a room of the sample game, a chair, a whole game against the bot in the
installed frame, standing up, leaving the room and quitting. Afterwards the prefix is as it was,
path by path, to the bytes and times (the tests run as root, whom no mode stops); what the lobby and
the frame kept is in the user's data folder.

    install_road_test.py BUILD_DIR
"""

import os
import shutil
import sys
import tempfile
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from road import Road  # noqa: E402
from xsession import XSession  # noqa: E402

import installed  # noqa: E402

BUILD = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan'))


def mapped_files(pid):
    """The files a process has mapped: its program, libraries and modules."""
    with open('/proc/%d/maps' % pid) as maps:
        return {line.split(None, 5)[5].strip() for line in maps if len(line.split(None, 5)) == 6}


def processes_of(program):
    """The processes running that program file."""
    found = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            if os.readlink('/proc/%s/exe' % pid) == program:
                found.append(int(pid))
        except OSError:
            continue
    return found


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class InstalledRoad(unittest.TestCase):
    def setUp(self):
        self.prefix = installed.install(BUILD)
        self.program = os.path.realpath(os.path.join(self.prefix, installed.PROGRAM_FOLDER))
        installed.read_only(self.prefix)
        self.before = installed.listing(self.prefix)
        self.folder = tempfile.mkdtemp(prefix='zb-install-road-')
        self.x = XSession().__enter__()
        self.road = Road(self.x, self.program, os.path.join(self.folder, 'demo'),
                         options=['--lobby', os.path.join(self.prefix, 'bin', 'zebulo')])

    def tearDown(self):
        if self.road.demo is not None and self.road.demo.poll() is None:
            self.road.demo.kill()
            self.road.wait_end()
        self.x.__exit__()
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_log_on_and_a_game_leave_the_read_only_install_as_it_was(self):
        road = self.road
        road.start()
        road.logon_window()
        # The lobby is the installed one, started through the launcher's link.
        self.assertEqual(len(processes_of(os.path.join(self.program, 'zebulo'))), 1)
        road.log_on()
        road.lobby()
        road.game_tree()
        road.enter_room()
        road.sit_down()
        frames = processes_of(os.path.join(self.program, 'frame'))
        self.assertEqual(len(frames), 1, 'the frame is not the installed one')
        # Nothing the lobby or the frame loaded comes from the build tree.
        build = os.path.realpath(BUILD) + os.sep
        for pid in processes_of(os.path.join(self.program, 'zebulo')) + frames:
            self.assertEqual(sorted(path for path in mapped_files(pid) if path.startswith(build)), [])
            self.assertIn(os.path.join(self.program, 'libplatform_user.so'), mapped_files(pid))
        self.assertIn(os.path.join(self.program, 'Tictac', 'Tictac.so'), mapped_files(frames[0]))
        road.play()
        moves, winner = road.game()
        self.assertIsNotNone(winner, moves)
        road.stand_up()
        road.leave_room()
        road.quit()
        code, output = road.wait_end()
        self.assertEqual(code, 0, output)

        self.assertEqual(installed.changes(self.before, installed.listing(self.prefix)), [])
        # What the programs keep went to the user's data folder.
        # What the programs keep went to the user's data folder: the settings, and the machine
        # root of the registry that the lobby writes at every start.
        data = os.path.join(road.folder, 'first', 'config', 'Vantorio')
        for name in ('UserData.ini', 'Registry.txt', 'MachineRegistry.txt'):
            self.assertTrue(os.path.isfile(os.path.join(data, name)), name)
        with open(os.path.join(data, 'MachineRegistry.txt'), encoding='gbk') as machine:
            self.assertIn('[Software\\Vantorio\\Share]', machine.read())


if __name__ == '__main__':
    unittest.main()
