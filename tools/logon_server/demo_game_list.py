"""The demo's game list (logon_server.py --demo-room PORT): one type with the sample game's kind,
noughts and crosses, and a few servers that all lead to the demo's room server on this machine."""

import logon_messages as m
from game_list import ADDRESS_LOCAL, GameList

SAMPLE_KIND_ID = 11  # the kind the room server says it serves (room_server.py --kind)
SAMPLE_MODULE = 'Tictac'  # the game's folder and module: Tictac/Tictac.so, Tictac/version.INI


class DemoGameList(GameList):
    def __init__(self, room_port, online=42):
        super().__init__(0)
        self.types = [(1, '棋类游戏')]
        self.kinds, self.stations, self.webs = [], [], []
        kind = self.add_kind(1, SAMPLE_KIND_ID, '井字棋', SAMPLE_MODULE, m.SUB_LIST_KIND, online)
        rooms = [('新手房间', online), ('欢乐房间', online // 2), ('高手房间', online // 4)]
        self.servers = [self.server(2000 + i, kind, 0, count, 300, name, ADDRESS_LOCAL, room_port)
                        for i, (name, count) in enumerate(rooms)]
