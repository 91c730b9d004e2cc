"""The service-wide player search of the test room server: a search (152/22, or 152/74 from the
user list's hidden second button) {i32 game ID, 0 none; char name[32], empty none} is answered
with 152/56 when a user of the room matches every part given: the head {u16 head length, u32 user
id, 4 zero bytes, u16 face, a zero byte, sex, age, name length, text length}, the name and the club
text, the user's items (signature, area texts, avatar) as the user-enter record carries them, then
one 64-byte row for each room he is in (here, this room): {u16 kind id, u16 server id, 10 zero
bytes, u16 user count, char kind name[16], char room name[32]}. A search that finds nobody gets
no answer."""

import struct

SUB_FIND_USER = 22
SUB_FIND_USER_EX = 74
SUB_FIND_USER_RESULT = 56
REQUESTS = (SUB_FIND_USER, SUB_FIND_USER_EX)
MAIN_USER = 152
REQUEST = struct.Struct('<i32s')
HEAD = struct.Struct('<HI4sHBBBBB')

KIND_ID = 11
SERVER_ID = 1
KIND_NAME = '井字棋'
ROOM_NAME = '测试房间'


def field(value, size):
    data = value.encode('gbk')[:size - 1]
    return data + b'\0' * (size - len(data))


def find(users, game_id, name):
    """The first user that matches the game ID (his user id) and the name, each when given."""
    if game_id == 0 and not name:
        return None
    return next((u for u in users if (game_id == 0 or u.user_id == game_id) and (not name or u.name == name)), None)


def room_row(user_count):
    return struct.pack('<HH10sH', KIND_ID, SERVER_ID, b'', user_count) + field(KIND_NAME, 16) + field(ROOM_NAME, 32)


def result(user, user_count):
    name = user.name.encode('gbk')[:32]
    club = user.club.encode('gbk')[:32]
    items = bytes(user.items)
    length = HEAD.size + len(name) + len(club) + len(items)
    head = HEAD.pack(length, user.user_id, b'', user.face, 0, 1, 20 + user.user_id % 30, len(name), len(club))
    return head + name + club + items + room_row(user_count)


def handle(conn, payload):
    """One search of `conn`'s user; a request too short for its record is dropped."""
    if len(payload) < REQUEST.size:
        return
    game_id, raw_name = REQUEST.unpack_from(payload)
    name = raw_name.split(b'\0', 1)[0].decode('gbk', 'replace')
    with conn.room.lock:
        users = [u for u in conn.room.users.values() if not u.bot]
        count = len(conn.room.users)
    user = find(users, game_id, name)
    if user is not None:
        conn.send(MAIN_USER, SUB_FIND_USER_RESULT, result(user, count))
