"""The installed programs, their prefix read-only: the build installed into a prefix of the test's
own (`cmake --install`), every write bit taken off it, and the demo's servers on loopback with the
lobby started from the install's launcher (bin/zebulo) on a private Xvfb, as a user who cannot
write the install ("nobody", when the test runs as root and setpriv is there): the log-on window, the
log-on, the game tree, a room of the sample game, a chair, a whole game against the bot in the
installed frame, standing up, leaving the room and quitting. Afterwards the prefix is as it was,
path by path, to the bytes and times (which also holds where the lobby has to run as root, whom no
mode stops); what the lobby and the frame kept is in the user's data folder.

    install_road_test.py BUILD_DIR
"""

import os
import pwd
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


# Run as root (as the tests are), the lobby runs as this user, who cannot write the install: the
# demo's user folder becomes his just before the lobby starts.
OTHER_USER = 'nobody'
AS_OTHER_USER = """#!/bin/sh
home=$(dirname "$XDG_CONFIG_HOME")
chown -R %(user)s: "$home"
HOME=$home exec setpriv --reuid=%(user)s --regid=%(group)d --init-groups -- "%(launcher)s" "$@"
"""


def other_user():
    """The user the lobby runs as, when this test can make it so (it runs as root)."""
    try:
        pwd.getpwnam(OTHER_USER)
    except KeyError:
        return None
    return OTHER_USER if os.getuid() == 0 and shutil.which('setpriv') else None


@unittest.skipUnless(XSession.available(), 'Xvfb, xdotool or ImageMagick is not installed')
class InstalledRoad(unittest.TestCase):
    def setUp(self):
        self.prefix = installed.install(BUILD)
        self.program = os.path.realpath(os.path.join(self.prefix, installed.PROGRAM_FOLDER))
        installed.read_only(self.prefix)
        self.before = installed.listing(self.prefix)
        self.folder = tempfile.mkdtemp(prefix='zb-install-road-')
        lobby = os.path.join(self.prefix, 'bin', 'zebulo')
        self.user = other_user()
        if self.user is not None:
            for folder in (os.path.dirname(self.prefix), self.folder):
                os.chmod(folder, 0o755)
            wrapper = os.path.join(self.folder, 'as-other-user.sh')
            with open(wrapper, 'w') as script:
                script.write(AS_OTHER_USER % dict(user=self.user, group=pwd.getpwnam(self.user).pw_gid,
                                                  launcher=lobby))
            os.chmod(wrapper, 0o755)
            lobby = wrapper
        self.x = XSession().__enter__()
        self.road = Road(self.x, self.program, os.path.join(self.folder, 'demo'), options=['--lobby', lobby])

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
        # The lobby is the installed one, started through the launcher's link (as the user who
        # cannot write the install, when there is one).
        lobbies = processes_of(os.path.join(self.program, 'zebulo'))
        self.assertEqual(len(lobbies), 1)
        if self.user is not None:
            self.assertEqual(os.stat('/proc/%d' % lobbies[0]).st_uid, pwd.getpwnam(self.user).pw_uid)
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
