#!/usr/bin/python3
"""The whole service on one machine: the test log-on server and the test room server of tools/ on
free loopback ports (and the voice calls' SIP proxy on the port VoipBuddy.ini names), a demo user
data folder that points the lobby at them with a demo account filled in, and `zebulo` on the X
display. When the lobby ends (or on Ctrl-C) the lobby's processes and the servers are stopped.

    demo.py --bin PROGRAM_FOLDER [--folder DEMO_FOLDER] [--bot] [--second] [--socks PORT:USER:PASSWORD]
            [--announce] [--lobby PROGRAM] [-- LOBBY WORDS...]

--folder   where the demo keeps its files (default: "demo" beside the program folder, in the
           build tree); the user's own settings are never touched.
--second   a second lobby for a second person on this machine: its own user data folder, the
           second demo account and its own session, against the servers a first demo runs (or,
           when none runs, servers of its own).
--bot      the room server's bot sits down beside a person who sits at a table, so one person
           plays alone. The default when one lobby runs; a second lobby turns it off for two
           people to play each other, unless it is given --bot too.
--socks    the lobby's log-on settings name a SOCKS5 proxy on loopback with that port, user and
           password: the log-on and the rooms connect through it.
--announce the rooms' option that says in the chat who comes and goes is on.
--lobby    the program started as the lobby (default: zebulo of the program folder), say an
           install's launcher.

./run.sh builds the programs and calls this; tests import it and drive the same road.
"""

import argparse
import ctypes
import hashlib
import json
import os
import secrets
import signal
import socket
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(TOOLS, 'pylib'))
sys.path.insert(0, os.path.join(TOOLS, 'page_server'))

import demo_accounts  # noqa: E402
import demo_banners  # noqa: E402
import demo_pages  # noqa: E402

PYTHON = sys.executable or '/usr/bin/python3'
ROOM_USERS = 40
# The voice proxy's port, as tools/skin/program_files/voip_buddy.py writes it into VoipBuddy.ini.
SIP_PORT = 15060
ROOM_TABLES = 60
STOP_WAIT = 5.0
EXIT_PAGE_WAIT = 3.0


class DemoError(Exception):
    """Something the person has to hear about in one line."""


def say(text):
    print('demo: ' + text, flush=True)


# ---- the X display ----

def display_reachable(display):
    """Whether an X server answers at DISPLAY (":N", ":N.S", "host:N")."""
    host, _, rest = display.rpartition(':')
    number = rest.split('.')[0]
    if not number.isdigit():
        return False
    try:
        if host in ('', 'unix'):
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as sock:
                sock.settimeout(2)
                sock.connect('/tmp/.X11-unix/X' + number)
        else:
            socket.create_connection((host, 6000 + int(number)), timeout=2).close()
    except OSError:
        return False
    return True


# ---- processes ----

def _die_with_parent():
    """In the child before exec: SIGTERM when the demo ends, however it ends."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def start_process(argv, env=None, **kwargs):
    """A process in a process group of its own, ended with the demo."""
    return subprocess.Popen(argv, env=env, start_new_session=True, preexec_fn=_die_with_parent, **kwargs)


def stop_group(process, wait=STOP_WAIT):
    """Ends the process group the process leads (the process and what it started), politely first."""
    stop_groups([process], wait)


def stop_groups(processes, wait=STOP_WAIT):
    """Ends the process groups the processes lead, all at once: SIGTERM to every group, then, for
    the groups still there after the wait, SIGKILL."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        alive = [p for p in processes if group_alive(p.pid)]
        for process in alive:
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + wait
        while alive and time.monotonic() < deadline:
            for process in alive:
                process.poll()
            alive = [p for p in alive if group_alive(p.pid)]
            if alive:
                time.sleep(0.05)
        if not alive:
            break
    for process in processes:
        process.poll()


def group_alive(pgid):
    """Whether any process of the group is still there, zombies aside (a reaped leader leaves its
    children; a group of zombies is over)."""
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as stat:
                fields = stat.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == pgid and fields[0] != 'Z':
            return True
    return False


def pid_alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
    return True


# ---- the servers ----

def room_control(port, line):
    """One order to the room server's control port; its one-line answer."""
    with socket.create_connection(('127.0.0.1', port), timeout=5) as sock:
        stream = sock.makefile('rw', encoding='gbk', newline='\n')
        stream.write(line + '\n')
        stream.flush()
        return stream.readline().strip()


class Servers:
    """The log-on server and the room server; the first lobby starts them, a second one finds them
    through the state file of the demo folder."""

    def __init__(self, folder):
        self.folder = os.path.join(folder, 'servers')
        self.state_path = os.path.join(self.folder, 'servers.json')
        self.service_ini = os.path.join(self.folder, 'CorvaneRes.ini')
        self.logon_log = os.path.join(self.folder, 'logon.log')
        self.room_log = os.path.join(self.folder, 'room.log')
        self.sip_log = os.path.join(self.folder, 'sip.log')
        self.im_log = os.path.join(self.folder, 'im.log')
        self.complaint_log = os.path.join(self.folder, 'complaint.log')
        self.pages_log = os.path.join(self.folder, 'pages.log')
        self.processes = []
        self.state = None

    @property
    def owned(self):
        return bool(self.processes)

    def find_running(self):
        """The state of servers another demo runs, or None."""
        try:
            with open(self.state_path) as state_file:
                state = json.load(state_file)
        except (OSError, ValueError):
            return None
        if not pid_alive(state.get('owner', -1)):
            return None
        try:
            socket.create_connection(('127.0.0.1', state['logon_port']), timeout=2).close()
        except (OSError, KeyError):
            return None
        self.state = state
        return state

    def start(self, bot):
        os.makedirs(self.folder, exist_ok=True)
        for log in (self.logon_log, self.room_log, self.sip_log, self.im_log, self.pages_log, self.complaint_log):
            open(log, 'w').close()
        room = self._start([PYTHON, os.path.join(TOOLS, 'room_server', 'room_server.py'), '--port', '0',
                            '--users', str(ROOM_USERS), '--tables', str(ROOM_TABLES), '--props', '--log', self.room_log]
                           + (['--autobot'] if bot else []))
        words = self._first_line(room, 'PORT ')
        room_port, control_port = int(words[1]), int(words[3])
        # The complaint server the room's 呼叫网管 form sends to; the log-on reply names it.
        complaint = self._start([PYTHON, os.path.join(TOOLS, 'complaint_server', 'complaint_server.py')])
        complaint_port = int(self._first_line(complaint, 'PORT ')[1])
        threading.Thread(target=copy_lines, args=(complaint.stdout, self.complaint_log), daemon=True).start()
        logon = self._start([PYTHON, os.path.join(TOOLS, 'logon_server', 'logon_server.py'), '--port', '0',
                             '--demo-room', str(room_port), '--no-extras', '--log', self.logon_log,
                             '--service-ini', self.service_ini, '--complaint-port', str(complaint_port)])
        logon_port = int(self._first_line(logon, 'PORT ')[1])
        # The voice calls' proxy (kamailio) on the port the program folder's VoipBuddy.ini names,
        # and the telephone gateway's stand-in (SIPp, a 1 kHz tone) beside it; when another demo's
        # proxy holds the port, that one serves (the voice accounts are the same everywhere).
        sip = self._start([PYTHON, os.path.join(TOOLS, 'sip_server', 'sip_proxy.py'), '--port', str(SIP_PORT),
                           '--gateway-port', str(SIP_PORT + 1), '--log', self.sip_log, '--until-eof'])
        if not sip.stdout.readline().startswith('listening '):
            say('the voice proxy port %d is taken: voice calls use the proxy that holds it' % SIP_PORT)
        else:
            self._start([PYTHON, os.path.join(TOOLS, 'sip_server', 'sipp_peer.py'),
                         os.path.join(TOOLS, 'sip_server', 'scenarios', 'gateway.xml'), '--port', str(SIP_PORT + 1),
                         '--calls', '100000', '--timeout', '0'])
        im = self._start(im_server_argv())
        im_port = int(self._first_line(im, 'PORT ')[1])
        # The instant-messaging server's log, one line a request, read on a thread of its own.
        threading.Thread(target=copy_lines, args=(im.stdout, self.im_log), daemon=True).start()
        # The demo's own web pages: the lobby's home page, the web buttons' and the rooms' pages.
        with open(self.pages_log, 'w') as log:
            self._start([PYTHON, os.path.join(TOOLS, 'page_server', 'page_server.py'), '--until-eof'], stdout=log)
        pages_port = self._wait_port(self.pages_log)
        self.state = dict(owner=os.getpid(), logon_port=logon_port, room_port=room_port,
                          control_port=control_port, im_port=im_port, pages_port=pages_port, bot=bot,
                          pids=[p.pid for p in self.processes])
        with open(self.state_path + '.tmp', 'w') as state_file:
            json.dump(self.state, state_file)
        os.replace(self.state_path + '.tmp', self.state_path)
        return self.state

    def _start(self, argv, stdout=subprocess.PIPE):
        process = start_process(argv, stdin=subprocess.PIPE, stdout=stdout, text=True)
        self.processes.append(process)
        return process

    @staticmethod
    def _wait_port(log, wait=10.0):
        """The port a server that logs to a file names on its first line ("PORT N")."""
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            with open(log) as lines:
                first = lines.readline()
            if first.startswith('PORT ') and first.endswith('\n'):
                return int(first.split()[1])
            time.sleep(0.05)
        raise DemoError('the page server did not start')

    @staticmethod
    def _first_line(process, prefix):
        line = process.stdout.readline()
        if not line.startswith(prefix):
            raise DemoError('a test server did not start (it said %r)' % line.strip())
        return line.split()

    def control(self, line):
        return room_control(self.state['control_port'], line)

    def linger_for_exit_page(self, wait=EXIT_PAGE_WAIT):
        """The lobby opens its exit page in the desktop's browser as it ends: the page server stays
        until the browser has asked for it (or a few seconds have passed)."""
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            try:
                with open(self.pages_log) as log:
                    if any(line.startswith('GET ' + demo_pages.EXIT) for line in log):
                        return
            except OSError:
                return
            time.sleep(0.1)

    def stop(self):
        """Stops the servers this demo started: their input closes, then they are ended."""
        for process in self.processes:
            try:
                process.stdin.close()
            except OSError:
                pass
        deadline = time.monotonic() + STOP_WAIT
        for process in self.processes:
            try:
                process.wait(max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                pass
        stop_groups(self.processes)
        for process in self.processes:
            if process.stdout is not None:
                process.stdout.close()
        if self.processes and self.state:
            try:
                os.remove(self.state_path)
            except OSError:
                pass
        self.processes = []


def im_server_argv():
    """The test IM server with the demo accounts as each other's friends, and some of the room's
    players as further friends and on the black list of the first."""
    first, second = (account['user_id'] for account in demo_accounts.DEMO_ACCOUNTS)
    argv = [PYTHON, os.path.join(TOOLS, 'im_server', 'im_server.py'),
            '--friend', '%d:%d' % (first, second), '--friend', '%d:%d' % (second, first),
            '--friend', '%d:30001' % first, '--friend', '%d:30002' % second, '--black', '%d:30003' % first]
    for account in demo_accounts.DEMO_ACCOUNTS:
        argv += ['--name', '%d=%s' % (account['user_id'], account['name'])]
    return argv + ['--name', '30001=玩家0', '--name', '30002=玩家1', '--name', '30003=玩家2']


def copy_lines(stream, path):
    """The server's lines as it wrote them (GBK), so that it never waits on a full pipe."""
    with open(path, 'ab') as log:
        for line in stream.buffer:
            log.write(line)
            log.flush()


# ---- the lobby ----

def scramble(text):
    """The accounts file's text encoding of a remembered password (the lobby seals it on reading)."""
    data = text.encode('gbk')
    pad = [len(data)] + [secrets.randbelow(255) for _ in range(9)]
    out = bytearray()
    for i in range((len(data) + 9) // 10 * 10):
        key = pad[i % 10]
        byte = data[i] if i < len(data) else secrets.randbelow(255)
        out += bytes([key, byte ^ key])
    return out.hex().upper()


# The service's navigation file: the menu behind the main window's caption button holds the coin
# services, the safe box and the transfer window (the section "Menu_Gold" is read from its newer
# form, "Menu_Gold_New").
NAVIGATION = {
    'Menu': {'MenuName0': '游戏币服务', 'MenuMenu0': 'Menu_Gold'},
    'Menu_Gold_New': {'MenuName0': '保险柜', 'MenuUrl0': 'SafeGuard', 'MenuName1': '#',
                      'MenuName2': '金币转帐', 'MenuUrl2': 'Transfer'},
}


def navigation(site):
    """The service's navigation file: the coin menu, the web menu of the demo's pages, the control
    bar's five web buttons and the web navigation bar's forum and club, all on the page server."""
    sections = {name: dict(values) for name, values in NAVIGATION.items()}
    sections['Menu'].update({'MenuName1': '#', 'MenuName2': '演示网页', 'MenuMenu2': 'Menu_Web'})
    sections['Menu_Web'] = {}
    for i, (name, path) in enumerate(demo_pages.WEB_MENU):
        sections['Menu_Web'].update({'MenuName%d' % i: name, 'MenuUrl%d' % i: site + path})
    sections['ControlBar_Info'] = {}
    for i, path in enumerate(demo_pages.WEB_BUTTONS, 1):
        sections['ControlBar_Info'].update({'WebButtonUrl%d' % i: site + path, 'WebButtonOpenType%d' % i: '0'})
    sections['Browser_Btn'] = {key: site + path for key, path in demo_pages.BROWSER_BUTTONS.items()}
    return sections


def read_ini(path):
    """A settings file of the lobby's (GBK) as ordered sections of ordered keys."""
    sections = {}
    current = None
    with open(path, 'rb') as source:
        for line in source.read().decode('gbk').splitlines():
            line = line.strip()
            if line.startswith('[') and line.endswith(']'):
                current = sections.setdefault(line[1:-1], {})
            elif current is not None and '=' in line:
                key, _, value = line.partition('=')
                current[key.strip()] = value.strip()
    return sections


def service_options(servers_ini, site):
    """The service options the log-on server wrote, with the demo's web site and pages."""
    sections = read_ini(servers_ini)
    sections.setdefault('Service', {}).update({'WebSite': site, 'SmsSite': site})
    sections.setdefault('URL', {}).update({key: site + path for key, path in demo_pages.URL_KEYS.items()})
    # The log-on window's page over its banner; the banner pictures come down after each log-on.
    sections.setdefault('AdLogon', {})['AdUrl'] = site + demo_banners.LOGON_AD
    # The friend system logs on with the lobby, as the service has it for its players: the demo
    # accounts see each other on line, and the talk bar's 好友 shows the friend window at once.
    sections.setdefault('YixOption', {})['YixAutoStart'] = '1'
    return sections


def write_ini(path, sections):
    """A settings file as the lobby writes them: GBK, CRLF."""
    lines = []
    for section, values in sections.items():
        lines.append('[%s]' % section)
        lines += ['%s=%s' % item for item in values.items()]
    with open(path + '.tmp', 'wb') as out:
        out.write(('\r\n'.join(lines) + '\r\n').encode('gbk'))
    os.replace(path + '.tmp', path)


class Lobby:
    """One demo lobby: its user data folder, its account, its session and its process."""

    def __init__(self, bin_folder, folder, second=False, socks=None, announce=False, program=None):
        self.bin_folder = bin_folder
        self.program = program or os.path.join(bin_folder, 'zebulo')
        self.socks = socks  # (port, user, password) of a SOCKS5 proxy on loopback, or None
        self.announce = announce
        self.name = 'second' if second else 'first'
        self.account = demo_accounts.DEMO_ACCOUNTS[1 if second else 0]
        self.home = os.path.join(folder, self.name)
        self.config = os.path.join(self.home, 'config')
        self.data = os.path.join(self.config, 'Vantorio')
        # Its own session: the demo's lobby runs beside the person's own lobby, and two demo
        # folders (two checkouts) beside each other.
        self.session = 'demo-%s-%s' % (self.name, hashlib.sha1(os.path.abspath(folder).encode()).hexdigest()[:8])
        self.process = None

    def prepare(self, servers):
        """The user data folder: the service options point at the servers; on the first run the
        accounts file holds the demo account with its remembered password."""
        os.makedirs(self.data, mode=0o700, exist_ok=True)
        os.makedirs(os.path.join(self.home, 'run'), mode=0o700, exist_ok=True)
        site = 'http://127.0.0.1:%d' % servers.state['pages_port']
        write_ini(os.path.join(self.data, 'CorvaneRes.ini'), service_options(servers.service_ini, site))
        write_ini(os.path.join(self.data, 'NavigationV2.ini'), navigation(site))
        # The instant-messaging module logs on to the demo's IM server.
        if servers.state.get('im_port'):
            write_ini(os.path.join(self.data, 'YixModule.ini'), {'Server': dict(Port=servers.state['im_port'])})
        users = os.path.join(self.data, 'Users.INI')
        if not os.path.exists(users):
            user_id = str(self.account['user_id'])
            write_ini(users, {user_id: dict(UserAccount=self.account['account'],
                                            EData=scramble(demo_accounts.DEMO_PASSWORD))})
            logon = dict(LastUserID=user_id, LogonTypeV1='1', RemPassWord='1')
            if self.socks:
                # The log-on settings' proxy, as a person fills in the log-on window's proxy page;
                # the lobby seals the password at its first read.
                port, user, password = self.socks
                logon.update(UserProxy='1', ProxyServer='127.0.0.1', Socke5='1', ProxyPort=str(port),
                             UserCheck='1', ProxyName=user, ProxyPass=password)
            user_data = {'OptionsLogon': logon}
            if self.announce:
                user_data['OptionsRoom'] = dict(ShowUserMessage='1')
            write_ini(os.path.join(self.data, 'UserData.ini'), user_data)

    def environment(self):
        env = dict(os.environ)
        env['XDG_CONFIG_HOME'] = self.config
        env['PLATFORM_SESSION'] = self.session
        env.setdefault('ASAN_OPTIONS', 'detect_leaks=0')
        env.pop('PLATFORM_DISPLAY', None)
        return env

    def start(self, words=()):
        self.process = start_process([self.program] + list(words),
                                     env=self.environment())
        return self.process

    def wait(self):
        return self.process.wait()

    def stop(self):
        if self.process is not None:
            stop_group(self.process)


# ---- the run ----

class Interrupted(Exception):
    pass


def _interrupt(signum, frame):
    raise Interrupted()


def run(options):
    if not os.path.isfile(options.lobby or os.path.join(options.bin, 'zebulo')):
        raise DemoError('no zebulo in %s: build it first (./run.sh does)' % (options.lobby or options.bin))
    display = os.environ.get('DISPLAY', '')
    if not display or not display_reachable(display):
        raise DemoError('no X display answers at DISPLAY=%r: run it in a desktop session, '
                        'or `xvfb-run ./run.sh` for a look without a screen' % display)
    folder = os.path.abspath(options.folder or os.path.join(options.bin, os.pardir, 'demo'))
    servers = Servers(folder)
    socks = tuple(options.socks.split(':', 2)) if options.socks else None
    lobby = Lobby(options.bin, folder, second=options.second, socks=socks, announce=options.announce,
                  program=options.lobby)
    for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(sig, _interrupt)
    bot_was = None
    second_pid = os.path.join(lobby.home, 'demo.pid')
    try:
        if options.second:
            # The first demo keeps its servers while this lobby runs.
            os.makedirs(lobby.home, exist_ok=True)
            with open(second_pid, 'w') as pid_file:
                pid_file.write(str(os.getpid()))
        state = servers.find_running()
        if state is not None and not options.second:
            raise DemoError('a demo already runs here (process %d): ./run.sh --second starts a second lobby'
                            % state['owner'])
        if state is None:
            # One lobby: the bot plays the other chair unless the person wants otherwise.
            state = servers.start(bot=True)
            say('log-on server on 127.0.0.1:%d, room server on 127.0.0.1:%d (bot on), pages on 127.0.0.1:%d'
                % (state['logon_port'], state['room_port'], state['pages_port']))
        else:
            say('using the servers of the first demo (log-on server on 127.0.0.1:%d)' % state['logon_port'])
            bot_was = state.get('bot', True)
            servers.control('autobot %s' % ('on' if options.bot else 'off'))
        lobby.prepare(servers)
        say('account "%s", password "%s" (filled in; not a secret); user data in %s'
            % (lobby.account['account'], demo_accounts.DEMO_PASSWORD, lobby.data))
        lobby.start(options.words)
        code = lobby.wait()
        say('the lobby ended (%d)' % code)
        if servers.owned and not options.second:
            wait_for_second(os.path.join(folder, 'second', 'demo.pid'))
        if servers.owned:
            servers.linger_for_exit_page()
        return 0
    except Interrupted:
        say('stopping')
        return 130
    finally:
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(sig, signal.SIG_IGN)
        lobby.stop()
        if bot_was is not None:
            try:
                servers.control('autobot %s' % ('on' if bot_was else 'off'))
            except OSError:
                pass
        if servers.owned:
            servers.stop()
            say('servers stopped')
        if options.second and os.path.exists(second_pid):
            os.remove(second_pid)


def wait_for_second(path):
    """The servers stay while a second lobby uses them."""
    try:
        with open(path) as pid_file:
            pid = int(pid_file.read())
    except (OSError, ValueError):
        return
    if pid_alive(pid):
        say('waiting for the second lobby to end (Ctrl-C stops now)')
        while pid_alive(pid):
            time.sleep(0.5)


def parse(argv):
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--bin', required=True)
    parser.add_argument('--folder')
    parser.add_argument('--bot', action='store_true')
    parser.add_argument('--second', action='store_true')
    parser.add_argument('--socks', metavar='PORT:USER:PASSWORD',
                        help='the lobby logs on and enters its rooms through a SOCKS5 proxy on loopback')
    parser.add_argument('--announce', action='store_true',
                        help='the rooms say in their chat who comes and goes (the room option)')
    parser.add_argument('--lobby', metavar='PROGRAM', help='the program started as the lobby')
    parser.add_argument('words', nargs='*')
    return parser.parse_args(argv)


def main(argv=None):
    options = parse(sys.argv[1:] if argv is None else argv)
    try:
        return run(options)
    except DemoError as error:
        print('demo: ' + str(error), file=sys.stderr)
        return 1


if __name__ == '__main__':
    sys.exit(main())
