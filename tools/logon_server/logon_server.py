#!/usr/bin/python3
"""A test log-on server: speaks the log-on server protocol from the server's side over the link's
framing and scrambling (tools/pylib/zblink.py), for the lobby's tests, its benchmark and the demo.

    logon_server.py [--host 127.0.0.1] [--port 0] [--servers 300] [--kinds 20] [--list-flags 1] [--full-list]
                    [--misbehave WHAT[,WHAT...]] [--log FILE] [--dump FILE] [--no-extras]
                    [--service-ini FILE] [--demo-room PORT] [--boxes PAGE] [--complaint-port PORT]

It prints "PORT <n>" on its first line of output once it listens, then serves until it is killed
or its standard input closes.

Accounts (account / password; game ID; mobile number):
  alice / secret, game ID 10001, mobile 13800000000: LS_SUB_LOGON_SUCCESS
  keyuser / secret: LS_SUB_LOGON_SUCCESS_KEY with the key "SRVKEY-20002"
  portal account "quispuser" / secret (portal log-on): LS_SUB_LOGON_SUCCESS_QUISP
  carduser / secret: first LS_SUB_PSWCARD "A1B2C3"; the answer "123456" logs on, any other refuses
  frozen / secret: refused with a closing action box
  any known account with another password: refused with a closing system message (wrong password)
  any other account: refused with a closing system message (no such account)
  oldclient: refused with a closing system message naming the version it needs
  the demo accounts of tools/pylib/demo_accounts.py: LS_SUB_LOGON_SUCCESS

After a successful log-on the server sends, in this order: the list flags (--list-flags), the types,
the kinds (the last kinds packet with third command byte 0, which completes the lobby's log-on), the
stations, the servers of each kind (the last packet of each kind with third byte 0), the web links
and the kinds' online counts; then, unless --no-extras, the own user's data (link info, complaint
server, exit advertisement, user extra), a notice and an update notice without question. With
--complaint-port (and --no-extras) the complaint server's record alone is sent: that port on
127.0.0.1.

--kinds: the number of plain kinds (20 by default); each half of them goes in as many packets as it
needs, so a big list gives the lobby kinds packets that its tree merges over several slices.

One-shot requests get their answers: server lists of a kind, online counts, the servers asked for
by address (101/53), sub-station lists and counts, token requests, the change of the own user's
data.

--full-list: the game list of game_list.py with web types, hall, quiet and program kinds, nested
stations, full and placeless servers, hot servers, a sub-station (id 66) and online counts that
move with every online request.

--misbehave (comma-separated, for the lobby's tests of bad input):
  close-on-logon   close the connection when the log-on request arrives
  reset-on-logon   reset the connection (RST, no FIN) when the log-on request arrives
  flood-on-logon   answer the log-on request with well-formed packets of an unknown command, as
                   fast as the connection takes them, until the client closes
  garbage-on-logon answer the log-on request with random bytes, as fast as the connection takes
                   them, until the client closes
  silent           never answer anything
  close-after-result  answer the log-on with its success, then close before the game list
  silent-after-result answer the log-on with its success, then send no game list and nothing more
  truncated        before the real answers: a log-on success one byte short, a kinds packet with
                   the last record cut, a system message whose length field disagrees
  oversized        before the real answers: a system message of 1029 bytes and a message box of
                   3138; then, after the log-on is complete, a header announcing 5000 bytes
  unknown          before the real answers: main 150, main 100 sub 99, main 202 sub 1
  close-after-list close the connection once the game list is sent

--boxes PAGE: after the game list, the server's message boxes one after another, each sent once
the lobby answered the one before (200/14, logged with its button): a box of two answering buttons
(200/13, key1 0x01020304, key2 0xA0B0C0D0), a box of two buttons with a countdown of 5 seconds on
the second (200/15), and then a lobby update notice that asks (201/1) together with a box of three
buttons (200/13: "好的" answers, "看看" answers and opens PAGE in the web pop-up at 300 x 200,
"不了" answers).

--service-ini FILE: once listening, writes a lobby's service options file (GBK, CRLF) that points
the lobby at this server: [Service] LogonPort and a server list [CorvaneServerList] with the
entries "本地服务器" (this host), "备用服务器" (this host) and "IP" style names that stand for
themselves ("127.0.0.1=IP").

--demo-room PORT: the demo's game list instead (tools/logon_server/demo_game_list.py): the sample
game's kind with a few servers, all at the room server on this machine's PORT.

--log FILE: one line for every packet received: "conn <n> <main>/<sub> <size> [field=value ...]"
--dump FILE: one line for every game-list record sent, in order, in the canonical text form that
the lobby's tests print their decoded records in (names as hexadecimal GBK bytes).
--record FILE: no server; writes the packets a log-on of "alice" gets (the log-on result and the
whole game list) to FILE, each as main (u8), sub (u8), flag (u8), payload length (u16), payload.
"""

import argparse
import os
import socket
import struct
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'pylib'))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import demo_accounts  # noqa: E402
from demo_game_list import DemoGameList  # noqa: E402
import logon_messages as m  # noqa: E402
from game_list import ADDRESS_LOCAL, GameList, hexname  # noqa: E402
import zblink  # noqa: E402

ACCOUNTS = {
    'alice': dict(user_id=20001, password='secret', reply=m.SUB_LOGON_SUCCESS),
    'keyuser': dict(user_id=20002, password='secret', reply=m.SUB_LOGON_SUCCESS_KEY, key='SRVKEY-20002'),
    'quispuser': dict(user_id=20003, password='secret', reply=m.SUB_LOGON_SUCCESS_QUISP),
    'carduser': dict(user_id=20004, password='secret', reply=m.SUB_LOGON_SUCCESS, card=('A1B2C3', '123456')),
    'frozen': dict(user_id=20005, password='secret', refuse='frozen'),
    'oldclient': dict(user_id=20006, password='secret', refuse='version'),
}
ACCOUNTS.update({a['account']: dict(user_id=a['user_id'], password=demo_accounts.DEMO_PASSWORD,
                                     reply=m.SUB_LOGON_SUCCESS) for a in demo_accounts.DEMO_ACCOUNTS})
GAME_IDS = {10001: 'alice'}
MOBILES = {'13800000000': 'alice'}

TEXT_WRONG_PASSWORD = '帐号或密码错误，请重新输入！'
TEXT_NO_ACCOUNT = '帐号不存在，请先注册！'
TEXT_FROZEN = '您的帐号已被冻结，请联系客服。'
TEXT_VERSION = '您的游戏大厅版本过低，请升级到 2012.2.1 以后的版本！'
TEXT_NOTICE = '欢迎光临游戏广场！'


KIND_SIZE = 48  # a kind record's bytes


class Connection:
    counter = 0
    counter_lock = threading.Lock()

    def __init__(self, server, link):
        with Connection.counter_lock:
            Connection.counter += 1
            self.number = Connection.counter
        self.server = server
        self.link = link
        self.card_user = None

    def log(self, packet, fields):
        parts = ['conn', str(self.number), '%d/%d' % (packet.main, packet.sub), str(len(packet.payload))]
        for key, value in (fields or {}).items():
            if key in ('machine', 'version', 'password', 'new_password') or isinstance(value, list):
                continue
            if isinstance(value, bytes):
                value = value.hex()
            parts.append('%s=%s' % (key, value))
        self.server.write_log(' '.join(parts))

    def send(self, main, sub, payload=b'', flag=0):
        self.link.send_command(main, sub, payload, flag)

    def serve(self):
        while True:
            packet = self.link.recv_packet(timeout=3600)
            if packet.kind != 'command':
                self.server.write_log('conn %d short %d %d' % (self.number, packet.command, len(packet.payload)))
                continue
            fields = m.parse_request(packet.main, packet.sub, packet.payload)
            self.log(packet, fields)
            if 'silent' in self.server.misbehave:
                continue
            if not self.handle(packet, fields):
                return

    # Returns False to close the connection.
    def handle(self, packet, fields):
        key = (packet.main, packet.sub)
        if packet.main == m.MAIN_LOGON and packet.sub in (m.SUB_LOGON_ACCOUNT, m.SUB_LOGON_GAMEID,
                                                         m.SUB_LOGON_QUISP, m.SUB_LOGON_MOBILE):
            if 'close-on-logon' in self.server.misbehave:
                return False
            if 'reset-on-logon' in self.server.misbehave:
                self.link.sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
                self.link.sock.close()
                return False
            if 'flood-on-logon' in self.server.misbehave:
                self.flood(lambda: self.link.codec.encode_command(150, 1, bytes(1024)))
                return False
            if 'garbage-on-logon' in self.server.misbehave:
                self.flood(lambda: os.urandom(4096))
                return False
            if fields is None:
                return True
            return self.logon(packet.sub, fields)
        if packet.main == m.MAIN_LOGON and packet.sub in (m.SUB_LOGON_WEB, m.SUB_LOGON_MOBILE_WEB,
                                                         m.SUB_LOGON_MOBILE_WEB2, m.SUB_LOGON_CMDLINE,
                                                         m.SUB_LOGON_OPEN):
            return self.logon_as('alice', m.SUB_LOGON_SUCCESS, ACCOUNTS['alice'])
        if fields is None:
            return True
        if key == (m.MAIN_LOGON, m.SUB_PSWCARD_ANSWER):
            return self.card_answer(fields)
        if key == (m.MAIN_LOGON, m.SUB_GET_TOKEN):
            self.send(m.MAIN_LOGON, m.SUB_TOKEN,
                      m.token_reply(fields['user_id'], fields['password'], 'TOKEN-%d' % fields['user_id']))
        elif key == (m.MAIN_LOGON, m.SUB_GET_TOKEN_QUISP):
            self.send(m.MAIN_LOGON, m.SUB_TOKEN_QUISP,
                      m.token_quisp_reply(fields['user_id'], fields['account'], 'QTOKEN-%d' % fields['user_id']))
        elif key == (m.MAIN_SERVER_LIST, m.SUB_GET_SERVER):
            self.send_servers(self.server.game_list.servers_of(fields['kind_id']), dump=False)
        elif key == (m.MAIN_SERVER_LIST, m.SUB_GET_ONLINE):
            self.send_online(fields['kind_id'])
        elif key == (m.MAIN_SERVER_LIST, m.SUB_EXPANDED_KINDS):
            self.send_servers(self.server.game_list.hot_servers_at(fields['servers']), dump=False)
        elif key == (m.MAIN_SERVER_LIST, m.SUB_GET_SUBSTATION_SERVER):
            game_list = self.server.game_list
            if game_list.full:
                records = game_list.substation_records(fields['substation_id'])
            else:
                records = [struct.pack('<I', fields['substation_id']) + GameList.server_record(s)
                           for s in game_list.servers[:3]]
            self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_SUBSTATION_SERVER, b''.join(records))
        elif key == (m.MAIN_SERVER_LIST, m.SUB_GET_SUBSTATION_ONLINE):
            game_list = self.server.game_list
            count = game_list.substation_online() if game_list.full else 77
            self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_SUBSTATION_ONLINE, m.online_count(fields['substation_id'], count))
        elif key == (m.MAIN_SYSTEM, m.SUB_MSGBOX_ANSWER):
            self.send_next_box()
        elif key == (m.MAIN_USER_INFO, m.SUB_CHANGE_INFO):
            new_password = fields['new_password'] or fields['password']
            self.send(m.MAIN_USER_INFO, m.SUB_INFO_CHANGED,
                      m.info_changed(fields['face'], new_password, fields['signature']))
        return True

    def logon(self, sub, fields):
        if sub == m.SUB_LOGON_GAMEID:
            name = GAME_IDS.get(fields['game_id'])
        elif sub == m.SUB_LOGON_MOBILE:
            name = MOBILES.get(fields['mobile'].decode('gbk', 'replace'))
        else:
            name = fields['account'].decode('gbk', 'replace')
        account = ACCOUNTS.get(name)
        if account is None:
            return self.refuse(TEXT_NO_ACCOUNT)
        if fields['password'].decode('gbk', 'replace') != account['password']:
            return self.refuse(TEXT_WRONG_PASSWORD)
        if account.get('refuse') == 'frozen':
            self.send(m.MAIN_SYSTEM, m.SUB_SYS_ACTION_BOX,
                      m.action_box(TEXT_FROZEN, 0x40, [(1, 1, 'http://127.0.0.1/help/frozen.htm')], close=1))
            return True
        if account.get('refuse') == 'version':
            return self.refuse(TEXT_VERSION)
        if 'card' in account:
            self.card_user = name
            self.send(m.MAIN_LOGON, m.SUB_PSWCARD, m.field(account['card'][0], 32))
            return True
        return self.logon_as(name, account['reply'], account)

    def send_next_box(self):
        """The --boxes script: the next of its boxes, or nothing when it has run (or is off)."""
        page = self.server.boxes_page
        step = getattr(self, 'box_step', None)
        if not page or step is None:
            return
        self.box_step = step + 1
        if step == 0:
            buttons = [('是', 1, None), ('否', 1, None)]
            self.send(m.MAIN_SYSTEM, m.SUB_MSGBOX,
                      m.message_box(0x01020304, 0xA0B0C0D0, '请确认', '关掉这个框也算回答', buttons))
        elif step == 1:
            buttons = [('同意', 1, None), ('拒绝', 1, None)]
            box = m.message_box(0x01020305, 0xA0B0C0D1, '倒计时', '五秒后自动拒绝', buttons, default=1)
            self.send(m.MAIN_SYSTEM, m.SUB_MSGBOX_EX, box + struct.pack('<H', 5))
        elif step == 2:
            self.send(m.MAIN_UPDATE, m.SUB_UPDATE_NOTICE,
                      m.update_notice(1, 0, 0, '新版本', '2013.1.1', 'https://127.0.0.1/update/setup.exe'))
            buttons = [('好的', 1, None), ('看看', 3, m.web_open(page, 3, width=300, height=200)), ('不了', 1, None)]
            self.send(m.MAIN_SYSTEM, m.SUB_MSGBOX,
                      m.message_box(0x01020306, 0xA0B0C0D2, '服务器消息', '今晚十点停机维护，请选择：', buttons))

    def refuse(self, text):
        self.send(m.MAIN_SYSTEM, m.SUB_SYS_MESSAGE, m.sys_message(text, m.MSG_BOX, close=1))
        return True

    def card_answer(self, fields):
        account = ACCOUNTS.get(self.card_user or '')
        if account is None:
            return True
        challenge, answer = account['card']
        if fields['challenge'] != m.gbk(challenge) or fields['answer'] != m.gbk(answer):
            return self.refuse(TEXT_WRONG_PASSWORD)
        return self.logon_as(self.card_user, account['reply'], account)

    def logon_as(self, name, reply, account):
        misbehave = self.server.misbehave
        if 'unknown' in misbehave:
            self.send(150, 1, b'unknown main')
            self.send(m.MAIN_LOGON, 99, b'\1' * 40)
            self.send(m.MAIN_REPORT, 1, b'\0' * 16, flag=1)
        if 'truncated' in misbehave:
            short = m.logon_success(account['user_id'], 1, 1, name, '', '', '', '', ADDRESS_LOCAL)[:-1]
            self.send(m.MAIN_LOGON, m.SUB_LOGON_SUCCESS, short)
            self.send(m.MAIN_SYSTEM, m.SUB_SYS_MESSAGE, struct.pack('<BBH', 1, m.MSG_BOX, 50) + b'x' * 10)
        if 'oversized' in misbehave:
            self.send(m.MAIN_SYSTEM, m.SUB_SYS_MESSAGE, struct.pack('<BBH', 1, m.MSG_BOX, 1025) + b'y' * 1025)
            self.send(m.MAIN_SYSTEM, m.SUB_MSGBOX, b'\1' * 3138)
        uid = account['user_id']
        common = dict(user_id=uid, face=uid % 100, sex=1, account=name, email='%s@example.test' % name,
                      province='省', city='市', district='区', address=ADDRESS_LOCAL)
        if reply == m.SUB_LOGON_SUCCESS_KEY:
            payload = m.logon_success_key(key=account['key'], **common)
        elif reply == m.SUB_LOGON_SUCCESS_QUISP:
            payload = m.logon_success_quisp(quisp='portal:' + name, **common)
        else:
            payload = m.logon_success(**common)
        self.send(m.MAIN_LOGON, reply, payload)
        if 'close-after-result' in misbehave:
            return False
        if 'silent-after-result' in misbehave:
            return True
        self.send_game_list()
        self.box_step = 0
        self.send_next_box()
        if 'close-after-list' in misbehave:
            return False
        if 'oversized' in misbehave:
            self.link.send_raw(b'\xFF' + struct.pack('<H', 5000) + b'\0' * 64)
        return True

    def send_game_list(self):
        game_list = self.server.game_list
        dump = self.server.dump
        self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_FLAGS, flag=self.server.list_flags)
        types = [m.type_item_ex(t, name, 1) for t, name in game_list.types]
        dump(['typeex id=%d name=%s show=%d' % (t, hexname(m.field(name, 16)), 1) for t, name in game_list.types])
        self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_TYPE_EX, b''.join(types))
        groups = game_list.kinds_by_sub()
        plain = groups.pop(m.SUB_LIST_KIND)
        kinds = [m.kind_item(k['value'], k['online'], k['type_id'], k['kind_id'], k['name'], k['module'])
                 for k in plain]
        dump(['kind value=%d online=%d type=%d id=%d name=%s module=%s' % (
            k['value'], k['online'], k['type_id'], k['kind_id'], hexname(m.field(k['name'], 16)),
            hexname(m.field(k['module'], 16))) for k in plain])
        # The kinds in two packets: the first with third byte 1, the last with 0; the hall, quiet
        # and program kinds between them.
        # Each half goes in as many packets as its size needs.
        half = len(kinds) // 2
        for payload in m.chunks(kinds[:half], KIND_SIZE):
            self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_KIND, payload, flag=1)
        for sub, group in groups.items():
            self.send(m.MAIN_SERVER_LIST, sub, b''.join(
                m.kind_item(k['value'], k['online'], k['type_id'], k['kind_id'], k['name'], k['module'])
                for k in group))
        if 'truncated' in self.server.misbehave:
            self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_KIND, b''.join(kinds[half:])[:-1], flag=1)
        last = m.chunks(kinds[half:], KIND_SIZE)
        for payload in last[:-1]:
            self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_KIND, payload, flag=1)
        self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_KIND, last[-1] if last else b'', flag=0)
        stations = [m.station_item(p, s, n) for p, s, n in game_list.stations]
        dump(['station parent=%d id=%d name=%s' % (p, s, hexname(m.field(n, 32))) for p, s, n in game_list.stations])
        self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_STATION, b''.join(stations))
        if game_list.substation_stations:
            self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_SUBSTATION,
                      b''.join(m.station_item(p, s, n) for p, s, n in game_list.substation_stations))
        for kind in game_list.kinds:
            self.send_servers(game_list.servers_of(kind['kind_id']), dump=True)
        webs = [m.web_item(*w) for w in game_list.webs]
        dump(['web id=%d online=%d name=%s url=%s full=%d' % (
            w[0], w[1], hexname(m.field(w[2], 32)), hexname(m.field(w[3], 256)), w[4]) for w in game_list.webs])
        self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_WEB, b''.join(webs))
        self.send_kind_online()
        if self.server.extras:
            self.send(m.MAIN_USER_INFO, m.SUB_LINK_INFO, m.link_info(1, 2, 3))
            self.send(m.MAIN_USER_INFO, m.SUB_USER_VALUE, m.user_value(7000, '127.0.0.1'))
            self.send(m.MAIN_USER_INFO, m.SUB_EXIT_AD, m.exit_ad(1))
            self.send(m.MAIN_LOGON, m.SUB_USER_EXTRA, m.user_extra(5, '额外信息'))
            self.send(m.MAIN_SYSTEM, m.SUB_SYS_MESSAGE, m.sys_message(TEXT_NOTICE, m.MSG_NOTICE))
            self.send(m.MAIN_UPDATE, m.SUB_UPDATE_NOTICE,
                      m.update_notice(0, 0, 0, '新版本', '2012.2.2', 'http://127.0.0.1/update/setup.exe'))
        elif self.server.complaint_port:
            self.send(m.MAIN_USER_INFO, m.SUB_USER_VALUE, m.user_value(self.server.complaint_port, '127.0.0.1'))

    def flood(self, next_chunk):
        """Sends what next_chunk gives, without a pause, until the client closes."""
        try:
            while True:
                self.link.send_raw(next_chunk())
        except OSError:
            pass

    def send_servers(self, servers, dump):
        records = [GameList.server_record(s) for s in servers]
        if dump:
            self.server.dump([GameList.server_line(r) for r in records])
        packets = m.chunks(records, 76) or [b'']
        for i, payload in enumerate(packets):
            self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_SERVER_EX, payload, flag=0 if i == len(packets) - 1 else 1)

    def send_kind_online(self):
        for payload in m.chunks(self.server.game_list.kind_online_records(), 8) or [b'']:
            self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_KIND_ONLINE, payload)

    def send_online(self, kind_id):
        """An online request: the kinds' counts, and with the full list the counts moved on, the
        servers' of the kind asked for (all for 0xFFFF) and the web links'."""
        game_list = self.server.game_list
        with self.server.list_lock:
            game_list.advance_online()
            self.send_kind_online()
            if not game_list.full:
                return
            servers = game_list.server_online_records(None if kind_id == 0xFFFF else kind_id)
            for payload in m.chunks(servers, 8):
                self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_SERVER_ONLINE, payload)
            self.send(m.MAIN_SERVER_LIST, m.SUB_LIST_STATION_ONLINE, game_list.web_online_records())


class RecordingLink:
    """Stands in for a connection: keeps the packets it is asked to send in a file."""

    def __init__(self, path):
        self._file = open(path, 'wb')

    def send_command(self, main, sub, payload=b'', flag=0, zero=0):
        self._file.write(struct.pack('<BBBH', main, sub, flag, len(payload)) + bytes(payload))

    def send_raw(self, data):
        pass

    def close(self):
        self._file.close()


class LogonServer:
    def __init__(self, options):
        self.misbehave = set(filter(None, (options.misbehave or '').split(',')))
        self.list_flags = options.list_flags
        self.extras = not options.no_extras
        self.complaint_port = options.complaint_port
        self.boxes_page = options.boxes
        self.game_list = (DemoGameList(options.demo_room) if options.demo_room
                          else GameList(options.servers, full=options.full_list, kinds=options.kinds))
        self.list_lock = threading.Lock()
        self._log = open(options.log, 'a', encoding='utf-8') if options.log else None
        self._dump = open(options.dump, 'a', encoding='utf-8') if options.dump else None
        self._lock = threading.Lock()

    def write_log(self, line):
        if self._log:
            with self._lock:
                self._log.write(line + '\n')
                self._log.flush()

    def dump(self, lines):
        if self._dump and lines:
            with self._lock:
                self._dump.write(''.join(line + '\n' for line in lines))
                self._dump.flush()

    def handle(self, link):
        Connection(self, link).serve()


def write_service_ini(path, host, port):
    """The lobby's service options for this server: its port and a server list to choose from."""
    lines = ['[Service]', 'LogonPort=%d' % port, '[CorvaneServerList]',
             '本地服务器=%s' % host, '备用服务器=%s' % host, '%s=IP' % host]
    with open(path + '.tmp', 'wb') as out:
        out.write(('\r\n'.join(lines) + '\r\n').encode('gbk'))
    os.replace(path + '.tmp', path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=0)
    parser.add_argument('--servers', type=int, default=300)
    parser.add_argument('--kinds', type=int, default=20)
    parser.add_argument('--list-flags', type=int, default=1)
    parser.add_argument('--misbehave', default='')
    parser.add_argument('--log')
    parser.add_argument('--dump')
    parser.add_argument('--no-extras', action='store_true')
    parser.add_argument('--complaint-port', type=int)
    parser.add_argument('--boxes')
    parser.add_argument('--full-list', action='store_true')
    parser.add_argument('--record')
    parser.add_argument('--service-ini')
    parser.add_argument('--demo-room', type=int)
    options = parser.parse_args()
    if not zblink.is_loopback(options.host):
        parser.error('--host must be a loopback address: a test server serves this machine alone')
    server = LogonServer(options)
    if options.record:
        link = RecordingLink(options.record)
        Connection(server, link).logon_as('alice', m.SUB_LOGON_SUCCESS, ACCOUNTS['alice'])
        link.close()
        return
    link_server = zblink.LinkServer(server.handle, options.host, options.port)
    link_server.start()
    if options.service_ini:
        write_service_ini(options.service_ini, options.host, link_server.port)
    print('PORT %d' % link_server.port, flush=True)
    # Serve until the parent closes our standard input (or kills us).
    try:
        sys.stdin.read()
    except KeyboardInterrupt:
        pass
    link_server.stop()


if __name__ == '__main__':
    main()
