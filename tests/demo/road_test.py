"""The demo road under Xvfb, as a person walks it after ./run.sh: the demo (tools/demo/demo.py, as
run.sh starts it) on a private X server, the steps of tools/demo/road.py driven by xdotool, each
checked by what the servers saw and by a snapshot within a small tolerance; afterwards no process
of the demo is left and no port held. The road: log-on window with the demo account, log-on, the
lobby's game tree, entering a room of the sample game, sitting down, playing the bot to the end in
the frame, standing up, leaving the room, the home page's link into the room and out again, the
web bar's pages and the growth page, quitting. Then two lobbies beside each other (./run.sh
--second): both enter the room, sit at one table and play each other a whole game, each through
its own frame and room; the second is ended by Ctrl-C.

    road_test.py BIN_FOLDER      (ZB_UPDATE_EXPECTED=1 writes the snapshots as the expected ones)
"""

import json
import os
import shutil
import socket
import sys
import tempfile
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

from road import Road, play_together  # noqa: E402
from xsession import XSession, difference  # noqa: E402

import program_folder_copy  # noqa: E402

# The programs run from a program folder of the test's own: what they write stays out of the build's.
BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
EXPECTED = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'expected')
TOLERANCE = 0.02  # share of pixels that may differ (fonts, the caret)


def processes_using(folder):
    """The processes whose command line or environment names the demo folder."""
    found = []
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open('/proc/%s/cmdline' % pid, 'rb') as cmdline, open('/proc/%s/environ' % pid, 'rb') as environ:
                text = cmdline.read() + environ.read()
            with open('/proc/%s/stat' % pid) as stat:
                zombie = stat.read().rsplit(')', 1)[1].split()[0] == 'Z'
        except OSError:
            continue
        if folder.encode() in text and not zombie and int(pid) != os.getpid():
            found.append(int(pid))
    return found


def port_free(port):
    with socket.socket() as sock:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            sock.bind(('127.0.0.1', port))
        except OSError:
            return False
    return True


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class DemoRoad(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='zb-demo-road-')
        self.x = XSession().__enter__()
        self.road = Road(self.x, BIN, os.path.join(self.folder, 'demo'))

    def tearDown(self):
        for road in (self.road, getattr(self, 'second', None)):
            if road is not None and road.demo is not None and road.demo.poll() is None:
                road.demo.kill()
                road.wait_end()
        self.x.__exit__()
        shutil.rmtree(self.folder, ignore_errors=True)

    def looks_as_expected(self, window, name):
        shot = self.x.snapshot(window, os.path.join(self.folder, name + '.png'))
        expected = os.path.join(EXPECTED, name + '.png')
        if os.environ.get('ZB_UPDATE_EXPECTED'):
            shutil.copyfile(shot, expected)
        kept = os.path.join(tempfile.gettempdir(), 'zb-demo-road-' + name + '.png')
        shutil.copyfile(shot, kept)
        self.assertLess(difference(shot, expected), TOLERANCE, '%s differs from %s' % (kept, expected))

    def assert_nothing_left(self, servers, output):
        self.assertEqual(processes_using(self.road.folder), [], output)
        for port in (servers['logon_port'], servers['room_port'], servers['control_port']):
            self.assertTrue(port_free(port), 'port %d still held' % port)
        self.assertFalse(os.path.exists(os.path.join(self.road.folder, 'servers', 'servers.json')))

    def test_the_road_and_nothing_left_behind(self):
        road = self.road
        road.start()
        servers = road.read_servers()

        for step, picture, window in road.walk():
            if picture is not None:
                self.looks_as_expected(window, picture)

        # The lobby quit: the demo stops its servers and ends.
        code, output = road.wait_end()
        self.assertEqual(code, 0, output)
        self.assertIn('servers stopped', output)
        self.assert_nothing_left(servers, output)

    def test_a_second_lobby_beside_the_first(self):
        first = self.road
        first.start()
        servers = first.read_servers()
        first.logon_window()
        first.log_on()
        lobby = first.lobby()

        # A second plain start in the same folder is told to use --second, and leaves the first be.
        again = Road(self.x, BIN, first.folder, ignore=[lobby])
        again.start()
        code, output = again.wait_end()
        self.assertEqual(code, 1, output)
        self.assertIn('--second', output)
        with open(os.path.join(first.folder, 'servers', 'servers.json')) as state:
            self.assertEqual(json.load(state), servers)

        # The second person's lobby runs beside the first (its own session and data folder), with
        # the second account, against the same servers; the bots wait while two people play.
        self.second = Road(self.x, BIN, first.folder, second=True, ignore=[lobby])
        self.second.start()
        self.second.logon_window()
        self.assertEqual(first.room_control('autobot'), 'OK off')
        self.second.log_on()
        self.second.ignore.append(self.second.lobby())
        self.assertTrue(first.server_saw('logon', 'account=' + b'demo2'.hex()))

        # Both enter the room from their trees and sit at one table; each lobby starts its frame,
        # and the two play a whole game through both rooms, their channels and the room server.
        for road in (first, self.second):
            road.game_tree()
            road.enter_room()
        first.sit_down(game_starts=False)
        self.second.ignore.append(first.windows['frame'])
        self.second.sit_down()
        play_together([first, self.second])
        moves, winner = first.game()
        self.assertEqual(winner, 0, moves)  # the first free cell each turn: the first player's diagonal
        self.assertEqual(moves, [(i % 2, i) for i in range(7)])
        log = first.server_log('room')
        for road in (first, self.second):
            sent = [line.split()[2] for line in log if line.startswith('conn %s ' % road.conn)]
            firsts = [command for i, command in enumerate(sent) if command not in sent[:i]]
            wanted = ['150/2', '152/50', '129/28', '155/1', 'short/4']
            self.assertEqual([c for c in firsts if c in wanted], wanted, 'log-on, sit, frame version, entry, ready')
        results = [line for line in log if line.split()[2:4] == ['short/3', '2'] and line.endswith(' 0200')]
        self.assertTrue(results, 'a frame told the server the result')
        for road in (first, self.second):
            road.stand_up()
            road.leave_room()

        # The first person quits: his demo keeps the servers while the second lobby runs.
        first.quit()
        self.assertTrue(first.saw_output('waiting for the second lobby'), first.output)
        self.assertEqual(first.room_control('autobot'), 'OK off')
        # The second ends by Ctrl-C; its servers were not its own, and the first's demo ends now.
        code, output = self.second.interrupt()
        self.assertEqual(code, 130, output)
        self.assertNotIn('servers stopped', output)
        code, output = first.wait_end()
        self.assertEqual(code, 0, output)
        self.assert_nothing_left(servers, output)


if __name__ == '__main__':
    unittest.main()
