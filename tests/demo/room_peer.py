"""The test room server as the headless tests of it meet it: a server process for each test, and a
room link that logs on with a demo account as the lobby's room does."""

import os
import subprocess
import sys
import unittest

SOURCE = os.environ.get('ZB_SOURCE_DIR') or os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'pylib'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'room_server'))
sys.path.insert(0, os.path.join(SOURCE, 'tools', 'demo'))

import demo_accounts  # noqa: E402
import room_messages as m  # noqa: E402
import zblink  # noqa: E402


class RoomServerCase(unittest.TestCase):
    """One room server for each test, with these arguments; its game port and control port."""

    SERVER_ARGS = ('--users', '8', '--tables', '10')

    def setUp(self):
        self.server = subprocess.Popen(
            [sys.executable, os.path.join(SOURCE, 'tools', 'room_server', 'room_server.py'), *self.SERVER_ARGS],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        words = self.server.stdout.readline().split()
        self.port, self.control_port = int(words[1]), int(words[3])

    def tearDown(self):
        self.server.stdin.close()
        self.server.wait(10)
        self.server.stdout.close()


def log_on(port, account):
    """A room link with the account's log-on sent; the room data follows up to 150/51."""
    link = zblink.connect('127.0.0.1', port)
    payload = m.LOGON_ACCOUNT.pack(account['user_id'], m.field(demo_accounts.DEMO_PASSWORD, 16), 1, 0, 0, 0,
                                   b'\0' * 32, 0, 0, 0)
    link.send_command(m.MAIN_LOGON, m.SUB_LOGON_ACCOUNT, payload)
    return link
