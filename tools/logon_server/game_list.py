"""The game lists the test log-on server sends: deterministic, so that the lobby's tests can check
what the tree shows.

GameList(servers) is the plain list: four types, twenty kinds (or as many as `kinds` says), a station
for every other one of the first twenty kinds, the given number of servers spread over the kinds,
three web links.

GameList(servers, full=True) adds what exercises the rest of the tree:
  - a web type "网页游戏" (its kinds' servers are not entered by the lobby) with one kind;
  - a hall kind (101/56), a quiet kind without placeholder (101/57) and a stand-alone program kind
    (101/58);
  - a station below a station;
  - a full server and a server without places;
  - hot servers: servers the lobby asks for by address (101/53), which are not in any kind's list
    until asked for;
  - a sub-station with its stations (101/24) and servers (101/10) and its online count (101/11);
  - online counts that move with every online request (101/7, 101/8, 101/13).
"""

import struct

import logon_messages as m

ADDRESS_LOCAL = 0x0100007F  # 127.0.0.1, first dotted part in the least significant byte
SUBSTATION_ID = 66
HOT_PORT_BASE = 9800


def hexname(data):
    return m.text_of(data).hex()


class GameList:
    def __init__(self, servers, full=False, kinds=20):
        self.full = full
        self.types = [(t, '类型%d' % t) for t in range(1, 5)]
        self.kinds = []
        for k in range(1, kinds + 1):
            type_id = (k - 1) % 4 + 1
            self.kinds.append(dict(value=k * 3, online=(k * 131) % 997, type_id=type_id, kind_id=100 + k,
                                   name='游戏%d' % k, module='Game%02d.dll' % k, sub=m.SUB_LIST_KIND))
        # Stations under the first twenty kinds only, however many there are: one packet holds them.
        self.stations = [(kind['kind_id'], 500 + i, '站点%d' % i) for i, kind in enumerate(self.kinds[:20])
                         if i % 2 == 0]
        station_of = {parent: sid for parent, sid, _ in self.stations}
        self.servers = []
        for i in range(servers):
            kind = self.kinds[i % len(self.kinds)]
            station = station_of.get(kind['kind_id'], 0) if i % 3 == 0 else 0
            self.servers.append(self.server(1000 + i, kind, station, (i * 37) % 500, 500, '房间%d' % i,
                                            ADDRESS_LOCAL + ((i % 200) << 24), 9000 + i % 1000))
        self.webs = [(900 + w, w * 11, '网页%d' % w, 'http://127.0.0.1/web/%d.htm' % w, w % 2) for w in range(3)]
        self.hot_servers = []
        self.substation_stations = []
        self.substation_servers = []
        self.requests = 0
        if full:
            self.add_full_content()

    @staticmethod
    def server(server_id, kind, station, online, capacity, name, address=ADDRESS_LOCAL, port=9000):
        return dict(address=address, server_id=server_id, kind_id=kind['kind_id'], station_id=station,
                    online=online, capacity=capacity, port=port, name=name, kind_value=kind['value'],
                    module=kind['module'])

    def add_kind(self, type_id, kind_id, name, module, sub, online=40):
        kind = dict(value=kind_id, online=online, type_id=type_id, kind_id=kind_id, name=name, module=module, sub=sub)
        self.kinds.append(kind)
        return kind

    def add_full_content(self):
        self.types.append((9, '网页游戏'))
        web_kind = self.add_kind(9, 190, '页面游戏', 'WebGame.dll', m.SUB_LIST_KIND)
        hall = self.add_kind(1, 191, '大厅游戏', 'Hall.dll', m.SUB_LIST_KIND_HALL)
        quiet = self.add_kind(2, 192, '安静游戏', 'Quiet.dll', m.SUB_LIST_KIND_QUIET)
        program = self.add_kind(3, 193, '单机程序', 'Program.dll', m.SUB_LIST_KIND_PROGRAM)
        first = self.kinds[0]
        self.stations += [(first['kind_id'], 580, '一区'), (580, 581, '一区二组')]
        self.servers += [
            self.server(1900, web_kind, 0, 10, 100, '网页房间'),
            self.server(1901, hall, 0, 30, 100, '大厅房间'),
            self.server(1902, quiet, 0, 3, 100, '安静房间'),
            self.server(1903, program, 0, 7, 100, '程序房间'),
            self.server(1904, first, 581, 12, 100, '二组房间'),
            self.server(1905, first, 0, 100, 100, '满员房间'),
            self.server(1906, first, 0, 0, 0, '无位房间'),
        ]
        # Hot servers: only sent when the lobby asks for their addresses.
        self.hot_servers = [self.server(1950 + h, self.kinds[h], 0, 20 + h, 100, '热门房间%d' % h,
                                        ADDRESS_LOCAL, HOT_PORT_BASE + h) for h in range(3)]
        self.substation_stations = [(SUBSTATION_ID, 690, '分站一区')]
        self.substation_servers = [self.server(1960 + i, self.kinds[i], 690 if i == 0 else 0, 5 * i, 100,
                                               '分站房间%d' % i) for i in range(3)]

    def servers_of(self, kind_id):
        return [s for s in self.servers if s['kind_id'] == kind_id]

    def kinds_by_sub(self):
        """The kinds grouped by the reply that carries them, the plain kinds first."""
        groups = {}
        for kind in self.kinds:
            groups.setdefault(kind['sub'], []).append(kind)
        return groups

    def hot_servers_at(self, addresses):
        wanted = set(addresses)
        return [s for s in self.hot_servers if (s['address'], s['port']) in wanted]

    def substation_records(self, substation_id):
        return [struct.pack('<I', substation_id) + self.server_record(s) for s in self.substation_servers]

    def substation_online(self):
        return sum(s['online'] for s in self.substation_servers) + self.requests

    # ---- Online counts that move ----

    def advance_online(self):
        """One online request more: every count moves, so the lobby's texts change."""
        self.requests += 1
        step = self.requests if self.full else 0
        for kind in self.kinds:
            kind['online'] += step
        for server in self.servers:
            if server['capacity'] != 0:
                server['online'] = min(server['online'] + step, 0xFFFF)
        self.webs = [(w[0], w[1] + step) + w[2:] for w in self.webs]

    def kind_online_records(self):
        return [m.online_count(k['kind_id'], k['online']) for k in self.kinds]

    def server_online_records(self, kind_id=None):
        return [m.online_count(s['server_id'], s['online']) for s in self.servers
                if kind_id is None or s['kind_id'] == kind_id]

    def web_online_records(self):
        return b''.join(m.online_count(w[0], w[1]) for w in self.webs)

    # ---- Records ----

    @staticmethod
    def server_record(s):
        return m.server_item_ex(s['address'], s['server_id'], s['kind_id'], s['station_id'], s['online'],
                                s['capacity'], s['port'], s['name'], s['kind_value'], s['module'])

    @staticmethod
    def server_line(record):
        v = struct.unpack_from('<IIIIHHI', record)
        name = record[24:56]
        kind_value, = struct.unpack_from('<I', record, 56)
        return 'server addr=%d id=%d kind=%d station=%d online=%d max=%d port=%d name=%s value=%d module=%s' % (
            v + (hexname(name), kind_value, hexname(record[60:76])))
