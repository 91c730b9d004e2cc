"""The messages of the game-room protocol, from the game server's side.

Written from the protocol's tables alone, apart from the lobby's C++ records, so that a test that
runs the room against this server catches a layout fault on either side. Every layout is a struct
format with explicit little-endian fields and no padding; texts are GBK.
"""

import struct

MAIN_LOGON = 150
MAIN_CONFIG = 151
MAIN_USER = 152
MAIN_TABLE = 153
MAIN_PROP = 154
MAIN_FRAME = 155
MAIN_SYSTEM = 200
MAIN_UPDATE = 201
MAIN_REPORT = 202
# What the servers read of the frame's version packet (short command 129 on the room's side).
MAIN_FRAME_VERSION = 129

# Main 150.
SUB_LOGON_ACCOUNT = 2
SUB_LOGON_TOKEN = 3
SUB_LOGON_EXTRA = 4
SUB_LOGON_SUCCESS = 50
SUB_LOGON_FINISH = 51

# Main 151.
SUB_ROOM_INFO = 1
SUB_SCORE_COLUMNS = 2
SUB_LIST_COLUMNS = 3
SUB_COLUMN_CAPTIONS = 5
SUB_ROOM_MODE = 6
SUB_BANK_FLAG = 7
SUB_SEAT_BY_SERVER = 8
SUB_PASSWORD_MODE = 9
SUB_SEAT_FILTER = 50

# Main 152.
SUB_USER_ENTER = 1
SUB_USER_LEAVE = 2
SUB_USER_STATUS = 3
SUB_USER_SCORE = 4
SUB_INVITE = 20
SUB_FIND_USER = 22
SUB_SIT_DOWN = 50
SUB_LOOK_ON = 51
SUB_STAND_UP = 52
SUB_INVITE_USER = 53
SUB_FIND_USER_RESULT = 56
SUB_SEAT_REQUEST = 66
SUB_SEAT_PROPOSAL = 67
SUB_VOIP_INVITE = 69
SUB_VOIP_CANCEL = 70
SUB_VOIP_ANSWER = 71
SUB_VOIP_READY = 72
SUB_VOIP_HANGUP = 73
SUB_FIND_USER_EX = 74
SUB_USER_MEMBER = 75
SUB_USER_FACE = 76
SUB_VERIFY_CODE = 77
SUB_VERIFY_CODE_REPLY = 78
SUB_USER_WEALTH = 80
SUB_MAIL_NOTICE = 82
SUB_MAIL_ITEM = 84
SUB_MAIL_RESULT = 88
SUB_USER_EXTRA1 = 90
SUB_USER_EXTRA2 = 91
SUB_MISSION_TIP = 92
SUB_VERIFY_CODE2 = 97
SUB_VERIFY_CODE2_REPLY = 98
SUB_USER_EXTRA3 = 103

# Main 153.
SUB_TABLE_STATUS = 1
SUB_MOBILE_MESSAGE = 2
SUB_PLACEHOLDER_USERS = 3
SUB_GOLD_TABLE = 4
SUB_MSG_BOARD = 5
SUB_BLESSING_TABLE = 6
SUB_MATCH_TABLE = 7

# Main 154.
SUB_PROP_EFFECT = 20
SUB_PROP_CHECK = 21
SUB_PROP_LIST = 22
SUB_PROP_LEVEL = 23
SUB_PROP_AVATAR = 24
SUB_PROP_ANIMATION = 25
SUB_PROP_QUESTION = 26
SUB_PROP_SERVICE = 27
SUB_PROP_LIST_EX = 28
SUB_PROP_CHECK_REPLY = 3

# Main 155.
SUB_FRAME_ENTER = 1
SUB_FRAME_DIALOG = 2
SUB_FRAME_CLOSE_TEXT = 4

# Main 200, 201, 202.
SUB_SYS_MESSAGE = 1
SUB_SYS_ACTION_BOX = 2
SUB_SYS_TIMED_MESSAGE = 3
SUB_SYS_WEB = 4
SUB_SYS_DIALOG = 5
SUB_ROOM_MSGBOX_EX = 6
SUB_SYS_QUESTION = 11
SUB_SYS_ANSWER = 12
SUB_MSGBOX = 13
SUB_UPDATE_NOTICE = 1
SUB_REPORT_MODULE = 2

# The older family (short packets).
OLD_GAME_DATA = 3
OLD_USER = 4
OLD_ROOM_CHAT = 6
OLD_TABLE_CHAT = 7
OLD_NOTICE = 18
OLD_ADMIN = 21
OLD_NET_CHECK = 22
OLD_ECHO26 = 26
OLD_CHAT_CHANNEL = 30
CHAT_EVERYBODY = 0xFFFF
OLD_FRAME_CHANNEL = 31

USER_SIT_RESULT = 2
USER_LOOKON_RESULT = 8
USER_STAND_UP = 3
USER_READY = 4
USER_KICK = 18

# Statuses.
US_NULL, US_FREE, US_SIT, US_READY, US_PLAYING, US_OFFLINE, US_LOOKON = 0, 1, 3, 4, 5, 6, 7
NO_TABLE = 0xFFFF
NO_CHAIR = 255

# The frame's own sub-commands inside game data.
FRAME_GAME_START = 131
FRAME_GAME_END = 135
# The frame's own sub-commands of game data: only the server sends them, never a player's frame.
FRAME_SERVER_SUBS = range(129, 161)


def gbk(text):
    return text.encode('gbk') if isinstance(text, str) else bytes(text)


def field(text, size):
    """A fixed text field: GBK, cut to size - 1 bytes, zero-filled."""
    data = gbk(text)[:size - 1]
    return data + bytes(size - len(data))


def text_of(data):
    """The text of a received zero-ended field."""
    end = data.find(b'\0')
    return bytes(data if end < 0 else data[:end])


def text_str(data):
    return text_of(data).decode('gbk', 'replace')


# ---- Records the room sends ----

# Main 150 sub 2: user id, password[16], version word, two game version words, send idle time,
# machine identity (32 bytes), client version (3 DWORDs).
LOGON_ACCOUNT = struct.Struct('<I16sHIII32sIII')
# Main 150 sub 3: user id, token[64], then as above.
LOGON_TOKEN = struct.Struct('<I64sHIII32sIII')
LOGON_EXTRA = struct.Struct('<32s32s')
SEAT_FILTER = struct.Struct('<iiHHB')
SIT_DOWN_HEAD = struct.Struct('<HHBB')
FIND_USER = struct.Struct('<i32s')
VERIFY_REPLY2 = struct.Struct('<16sI')


def parse_logon(sub, payload):
    if sub == SUB_LOGON_ACCOUNT and len(payload) == LOGON_ACCOUNT.size:
        v = LOGON_ACCOUNT.unpack(payload)
        return dict(user_id=v[0], secret=text_str(v[1]), version=v[2], game_version=(v[3], v[4]), idle=v[5],
                    client=(v[7], v[8], v[9]))
    if sub == SUB_LOGON_TOKEN and len(payload) == LOGON_TOKEN.size:
        v = LOGON_TOKEN.unpack(payload)
        return dict(user_id=v[0], token=text_str(v[1]), version=v[2], game_version=(v[3], v[4]), idle=v[5],
                    client=(v[7], v[8], v[9]))
    return None


def parse_sit(payload):
    """Sit-down (6 + n bytes) and look-on (22 bytes): delay, table, chair, password."""
    if len(payload) < SIT_DOWN_HEAD.size:
        return None
    delay, table, chair, n = SIT_DOWN_HEAD.unpack_from(payload)
    if n > 16 or len(payload) < 6 + n:
        return None
    return dict(delay=delay, table=table, chair=chair, password=payload[6:6 + n].decode('gbk', 'replace'))


# ---- Records the server sends ----

def room_info(kind, allow_lookon, tables, chairs, rule=b''):
    rule = bytes(rule)
    return struct.pack('<BB4sHBB30sH', kind, allow_lookon, bytes(4), tables, chairs, len(rule), rule[:30], 0)


def score_column(size, col_type, caption, kind=0):
    return struct.pack('<BBB16s', size, col_type, kind, field(caption, 16))


def list_column(col_type, width, caption, fmt=0):
    # 25 bytes: width (int32), list-view column format (int32), column type, caption[16].
    return struct.pack('<iiB16s', width, fmt, col_type, field(caption, 16))


def column_caption(caption_id, caption):
    return struct.pack('<B32s', caption_id, field(caption, 32))


def item(item_type, data):
    data = bytes(data)
    return bytes([item_type, len(data) + 2]) + data


def text_item(item_type, text):
    return item(item_type, gbk(text))


def user_enter(user_id, index, index_high, name, table=NO_TABLE, chair=NO_CHAIR, status=US_FREE, face=0,
               delay=0, club_id=0, rights=0, gender=1, member=0, club='', score=b'', items=b'', extra=b''):
    name_b, club_b, score_b, extra_b = gbk(name), gbk(club), bytes(score), bytes(extra)
    body = name_b + club_b + extra_b + score_b + bytes(items)
    total = 32 + len(body)
    head = struct.pack('<HIHHHHHIIBBBBBBBB', total, user_id, index, index_high, face, delay, table, club_id,
                       rights, chair, status, gender, member, len(name_b), len(club_b), len(extra_b), len(score_b))
    # The fourth part counts in the length but has no place of its own: send it empty.
    assert not extra_b
    return head + name_b + club_b + score_b + bytes(items)


def glory_item(score, glory_id, level, value, step, need, show_face):
    return item(40, struct.pack('<iHBiiiB', score, glory_id, level, value, step, need, show_face))


def user_status(user_id, status, delay, table, chair):
    return struct.pack('<IBHHB', user_id, status, delay, table, chair)


def user_score(user_id, score):
    score = bytes(score)
    return struct.pack('<IB', user_id, len(score)) + score


def user_member(user_id, score, glory_id, level, value, step, need, show_face):
    return struct.pack('<IiHBiiiB', user_id, score, glory_id, level, value, step, need, show_face)


def user_wealth(user_id, grow1, grow2, grow3, level, extra):
    return struct.pack('<IiiiBi', user_id, grow1, grow2, grow3, level, extra)


def find_result(user_id, face, name, text, items=b'', rows=()):
    name_b, text_b = gbk(name), gbk(text)
    body = name_b + text_b + bytes(items)
    total = 17 + len(body)
    head = struct.pack('<HI4sHB2sBB', total, user_id, bytes(4), face, 0, b'\x01\x02', len(name_b), len(text_b))
    return head + body + b''.join(bytes(r) for r in rows)


def verify_code(picture_hex, key=None):
    record = bytes(64) + field(picture_hex, 128)
    return record if key is None else record + struct.pack('<I', key)


def table_status(table, locked, playing):
    return struct.pack('<HB', table, (1 if locked else 0) | (2 if playing else 0))


def gold_table(table, owner, flag):
    return struct.pack('<H32sB', table, field(owner, 32), flag)


def prop_avatar(prop, source_id, target_id, text):
    data = struct.pack('<III', prop, source_id, target_id) + gbk(text) + b'\0'
    return data + bytes(max(0, 62 - len(data)))


def sys_message(text, flags, close=0):
    t = gbk(text)
    return struct.pack('<BBH', close, flags, len(t)) + t


def timed_message(text, seconds, flags, close=0):
    t = gbk(text)
    return struct.pack('<BBBH', seconds, close, flags, len(t)) + t


def action_box(text, style, entries, close=0):
    t = gbk(text)
    data = struct.pack('<BIH', close, style, len(t)) + t
    for answer_id, action, url in entries:
        u = gbk(url) + b'\0'
        data += struct.pack('<HIB', 7 + len(u), answer_id, action) + u
    return data


def web_open(url, mode, maximise=0, width=0, height=0):
    return field(url, 256) + struct.pack('<BBHH', mode, maximise, width, height)


def sys_dialog(text, yes_no):
    """200/5: the text, then an int that asks for Yes and No (non-zero) or OK alone (0)."""
    return field(text, 1024) + struct.pack('<i', yes_no)


def question(key1, key2, text):
    return struct.pack('<II', key1, key2) + field(text, 1024)


def message_box(key1, key2, title, text, buttons, modal=0, close=0, default=0, countdown=None):
    data = struct.pack('<IIB', key1, key2, modal) + field(title, 32) + field(text, 128)
    data += struct.pack('<B15sBB', close, bytes(15), default, len(buttons))
    for caption, action, url in buttons:
        data += field(caption, 32) + bytes([action]) + web_open(url, 1)
    data += bytes((10 - len(buttons)) * 295)
    assert len(data) == 3137
    return data if countdown is None else data + struct.pack('<H', countdown)


def update_notice(ask, kind, flag, first, version, address):
    a, b, c = gbk(first), gbk(version), gbk(address)
    return struct.pack('<BBBHHH', ask, kind, flag, len(a), len(b), len(c)) + a + b + c


def room_chat(sender_index, target_index, colour, text):
    return struct.pack('<HH3s', sender_index, target_index, bytes(colour)) + gbk(text)
