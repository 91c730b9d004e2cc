"""A room of the demo under Xvfb, as a person uses it behind a SOCKS5 proxy with a password
(microsocks): the lobby logs on and enters the room through the proxy; the server asks a question
and the person answers it; the chat tells that the bot comes and goes (the room option that says
so is on);
a server message with the close flag ends the room and the lobby's page comes back. Pictures of
the room with its chat lines and of the boxes are kept in the temporary folder
("zb-room-proxy-*.png") for a person to look at.

    room_proxy_road_test.py BIN_FOLDER
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))
sys.path.insert(0, os.path.join(SOURCE, 'tests', 'support'))

from road import Road, RoadError, TABLE_BOX, ROOM_COLOUR  # noqa: E402
from xsession import XSession, colour_share  # noqa: E402

import program_folder_copy  # noqa: E402

# The programs run from a program folder of the test's own: what they write stays out of the build's.
BUILD_BIN = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(SOURCE, 'build', 'asan', 'bin'))
BIN = program_folder_copy.make(BUILD_BIN, copied=['Tictac'])
MICROSOCKS = '/usr/bin/microsocks'
PROXY_USER, PROXY_PASSWORD = 'player', 'socks-pw'
# The room's boxes carry the room's name as their caption.
ROOM_BOX_TITLE = '新手房间：'


def free_port():
    with socket.socket() as sock:
        sock.bind(('127.0.0.1', 0))
        return sock.getsockname()[1]


def connectors_to(port):
    """The processes holding an established TCP connection to that loopback port (/proc/net/tcp and
    the processes' open sockets)."""
    inodes = set()
    with open('/proc/net/tcp') as table:
        for line in table.readlines()[1:]:
            fields = line.split()
            if int(fields[2].split(':')[1], 16) == port and fields[3] == '01':
                inodes.add('socket:[%s]' % fields[9])
    owners = set()
    for pid in filter(str.isdigit, os.listdir('/proc')):
        try:
            links = [os.readlink('/proc/%s/fd/%s' % (pid, fd)) for fd in os.listdir('/proc/%s/fd' % pid)]
        except OSError:
            continue
        if inodes & set(links):
            owners.add(int(pid))
    return owners


@unittest.skipUnless(XSession.available() and os.access(MICROSOCKS, os.X_OK),
                     'Xvfb, xdotool, ImageMagick or microsocks is not installed')
class RoomProxyRoad(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix='zb-room-proxy-')
        self.port = free_port()
        self.proxy = subprocess.Popen([MICROSOCKS, '-i', '127.0.0.1', '-p', str(self.port), '-u', PROXY_USER,
                                       '-P', PROXY_PASSWORD], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.x = XSession().__enter__()
        socks = '%d:%s:%s' % (self.port, PROXY_USER, PROXY_PASSWORD)
        self.road = Road(self.x, BIN, os.path.join(self.folder, 'demo'), options=['--socks', socks, '--announce'])

    def tearDown(self):
        if self.road.demo is not None and self.road.demo.poll() is None:
            self.road.demo.kill()
            self.road.wait_end()
        self.x.__exit__()
        self.proxy.kill()
        self.proxy.wait(10)
        shutil.rmtree(self.folder, ignore_errors=True)

    def keep(self, window, name):
        """A picture for a person to look at, kept beside the test's other pictures."""
        shot = self.x.snapshot(window, os.path.join(self.folder, name + '.png'))
        shutil.copyfile(shot, os.path.join(tempfile.gettempdir(), 'zb-room-proxy-' + name + '.png'))

    def answer_box(self, name):
        """The room's box shows; a picture of it is kept and the person presses Enter on it."""
        box = self.x.wait_window(ROOM_BOX_TITLE, 20)
        self.assertIsNotNone(box, 'the room showed no box (%s)' % name)
        time.sleep(0.5)
        self.keep(box, name)
        # The box of that title shows again when it was made anew meanwhile (the pictured one went).
        box = self.x.wait_window(ROOM_BOX_TITLE, 10) or box
        self.x.xdotool('windowactivate', '--sync', box, check=False)
        self.x.xdotool('key', '--window', box, 'Return', check=False)
        if not self.x.wait_gone(ROOM_BOX_TITLE, 3, box):
            # Keys sent to a window the server has not mapped yet are lost: as a person, once more
            # on the box that has the focus.
            self.x.xdotool('key', 'Return', check=False)
        self.assertTrue(self.x.wait_gone(ROOM_BOX_TITLE, 10, box), 'the box stayed (%s)' % name)

    def test_a_room_behind_a_proxy_asks_announces_and_closes(self):
        road = self.road
        road.start()
        road.read_servers()
        road.logon_window()
        road.log_on()
        lobby = road.lobby()
        road.game_tree()
        road.enter_room()
        # The room's link reaches the room server from the proxy, and from nobody else.
        room_port = road.read_servers()['room_port']
        self.assertEqual(connectors_to(room_port), {self.proxy.pid}, 'the room did not connect through the proxy')

        # The server asks; the person answers yes, which goes back to it.
        self.assertEqual(road.room_control('system question'), 'OK')
        self.answer_box('question')
        self.assertTrue(road.server_saw('room', 'conn %s 200/12 9 0b0000000c00000001' % road.conn),
                        'the server got no answer yes')

        # The bot comes to a table and goes again: the chat says so ("进来了", "离开了").
        answer = road.room_control('bot 11 1').split()
        self.assertEqual(answer[0], 'OK')
        time.sleep(1)
        self.assertEqual(road.room_control('leave %s' % answer[1]), 'OK')
        time.sleep(1)
        self.keep(lobby, 'comes-and-goes')

        # A message with the close flag: its box, then the room closes and the lobby's page is back.
        self.assertEqual(road.room_control('system closing'), 'OK')
        self.answer_box('closing')
        self.assertTrue(road.server_saw('room', 'conn %s closed' % road.conn, 20), 'the room stayed connected')
        try:
            road.wait_shows(TABLE_BOX, lambda p: colour_share(p, ROOM_COLOUR) < 0.1, 'the lobby page did not come back')
        except RoadError as error:
            self.fail(str(error))
        self.keep(lobby, 'closed')
        road.quit()
        code, output = road.wait_end()
        self.assertEqual(code, 0, output)


if __name__ == '__main__':
    unittest.main()
