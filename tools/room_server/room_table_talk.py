"""The test room's table services a frame asks for through its lobby: a phrase left on the
table's message board (main 152 sub 93, answered to every room with the board, sub 5) and a
check of a user's network (short packet 22 type 1, answered with type 4 and the user's delay), and
the room's own delay probe (type 5, echoed as type 6)."""

import struct

import room_messages as m

SUB_MSG_BOARD_POST = 93
BOARD_SIZE = 113
BOARD_SECONDS = 600
# The phrases of the frame's phrase file "留言板.ini" that the test room knows, by index.
PHRASES = ['祝大家好运！', '快点吧，我等到花儿都谢了', '今天手气不错']
NET_CHECK_USER = 1
NET_CHECK_RESULT = 4
NET_CHECK_PROBE = 5
NET_CHECK_PROBE_ECHO = 6


def board(post, poster):
    """The board record for a post {1; payment; WORD table; DWORD user id; ...; BYTE phrase at 40},
    or None for a post of another size or an unknown phrase."""
    if len(post) != BOARD_SIZE or post[40] >= len(PHRASES):
        return None
    record = bytearray(BOARD_SIZE)
    record[0] = 2  # added
    record[2:8] = post[2:8]  # table and user id
    record[8:8 + 32] = m.field(poster, 32)
    record[41:41 + 63] = m.field(PHRASES[post[40]], 63)
    struct.pack_into('<H', record, 105, BOARD_SECONDS)
    return bytes(record)


def post_board(room, user, payload):
    record = board(payload, user.name)
    if record is not None:
        room.broadcast(m.MAIN_TABLE, m.SUB_MSG_BOARD, record)


def net_check(conn, payload):
    """{1; DWORD user key}: the user's index and network delay go back to the one who asked. The
    room's delay probe {5; DWORD tick} comes back as {6; the same tick}."""
    if len(payload) >= 5 and payload[0] == NET_CHECK_PROBE:
        conn.send_short(m.OLD_NET_CHECK, bytes([NET_CHECK_PROBE_ECHO]) + payload[1:5])
        return
    if len(payload) < 5 or payload[0] != NET_CHECK_USER:
        return
    key = struct.unpack_from('<I', payload, 1)[0]
    with conn.room.lock:
        user = next((u for u in conn.room.users.values() if u.index | u.index_high << 16 == key), None)
    if user is not None:
        conn.send_short(m.OLD_NET_CHECK, struct.pack('<BHI', NET_CHECK_RESULT, user.index, user.delay))
