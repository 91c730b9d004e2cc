"""The messages of the log-on server protocol, from the server's side.

Written from the protocol's tables alone, apart from the lobby's C++ records, so that a test that
runs the lobby against this server catches a layout fault on either side. Every layout is a struct
format with explicit little-endian fields and no padding; texts are GBK in fixed, zero-ended fields.
"""

import struct

# Main ids.
MAIN_LOGON = 100
MAIN_SERVER_LIST = 101
MAIN_USER_INFO = 102
MAIN_SYSTEM = 200
MAIN_UPDATE = 201
MAIN_REPORT = 202

# Main 100.
SUB_LOGON_ACCOUNT = 2
SUB_LOGON_GAMEID = 3
SUB_LOGON_QUISP = 4
SUB_LOGON_WEB = 5
SUB_LOGON_CMDLINE = 7
SUB_LOGON_MOBILE = 10
SUB_LOGON_MOBILE_WEB = 11
SUB_LOGON_MOBILE_WEB2 = 12
SUB_LOGON_OPEN = 13
SUB_LOGON_SUCCESS = 50
SUB_LOGON_SUCCESS_KEY = 51
SUB_GET_TOKEN = 53
SUB_TOKEN = 54
SUB_LOGON_SUCCESS_QUISP = 55
SUB_PSWCARD = 57
SUB_PSWCARD_ANSWER = 58
SUB_EDITION_REPORT = 62
SUB_GET_TOKEN_QUISP = 64
SUB_TOKEN_QUISP = 65
SUB_REG_TEXT = 66
SUB_USER_EXTRA = 67

# Main 101.
SUB_LIST_TYPE = 1
SUB_LIST_KIND = 2
SUB_LIST_STATION = 3
SUB_LIST_SERVER = 4
SUB_LIST_SERVER_EX = 5
SUB_LIST_KIND_ONLINE = 7
SUB_LIST_SERVER_ONLINE = 8
SUB_LIST_FLAGS = 9  # server to client; 9 from the client is GET_SERVER
SUB_GET_SERVER = 9
SUB_LIST_SUBSTATION_SERVER = 10
SUB_LIST_SUBSTATION_ONLINE = 11
SUB_LIST_WEB = 12
SUB_LIST_STATION_ONLINE = 13
SUB_LIST_TYPE_EX = 23
SUB_LIST_SUBSTATION = 24
SUB_GET_ONLINE = 52
SUB_EXPANDED_KINDS = 53
SUB_GET_SUBSTATION_SERVER = 54
SUB_GET_SUBSTATION_ONLINE = 55
SUB_LIST_KIND_HALL = 56
SUB_LIST_KIND_QUIET = 57
SUB_LIST_KIND_PROGRAM = 58

# Main 102.
SUB_LINK_INFO = 1
SUB_INFO_CHANGED = 2
SUB_USER_VALUE = 3
SUB_CHANGE_INFO = 50
SUB_EXIT_AD = 51

# Main 200, 201, 202.
SUB_SYS_MESSAGE = 1
SUB_SYS_ACTION_BOX = 2
SUB_SYS_WEB = 4
SUB_SYS_QUESTION = 11
SUB_SYS_ANSWER = 12
SUB_MSGBOX = 13
SUB_MSGBOX_ANSWER = 14
SUB_MSGBOX_EX = 15
SUB_UPDATE_NOTICE = 1
SUB_REPORT_MODULE = 2

MSG_NOTICE = 1
MSG_BOX = 2


def gbk(text):
    return text.encode('gbk')


def field(text, size):
    """A fixed text field: at most size-1 bytes (never half a double-byte character), zero-filled."""
    data = gbk(text) if isinstance(text, str) else bytes(text)
    data = data.split(b'\0', 1)[0]
    keep = at = 0
    while at < len(data):
        step = 2 if 0x81 <= data[at] <= 0xFE and at + 1 < len(data) else 1
        if at + step > size - 1:
            break
        at += step
        keep = at
    return data[:keep].ljust(size, b'\0')


def text_of(data):
    """The text of a received field: the bytes up to its first zero."""
    return bytes(data).split(b'\0', 1)[0]


# ---- Requests, client to server: (format, field names) ----

MACHINE = '32s'
VERSION = '12s'
REQUESTS = {
    (MAIN_LOGON, SUB_LOGON_ACCOUNT): ('<32s16s' + MACHINE + VERSION, ('account', 'password', 'machine', 'version')),
    (MAIN_LOGON, SUB_LOGON_GAMEID): ('<I16s' + MACHINE + VERSION, ('game_id', 'password', 'machine', 'version')),
    (MAIN_LOGON, SUB_LOGON_QUISP): ('<128s16s' + MACHINE + VERSION, ('account', 'password', 'machine', 'version')),
    (MAIN_LOGON, SUB_LOGON_WEB): ('<1024s' + MACHINE + VERSION, ('address', 'machine', 'version')),
    (MAIN_LOGON, SUB_LOGON_CMDLINE): ('<256s' + MACHINE + VERSION, ('ticket', 'machine', 'version')),
    (MAIN_LOGON, SUB_LOGON_MOBILE): ('<16s16s' + MACHINE + VERSION, ('mobile', 'password', 'machine', 'version')),
    (MAIN_LOGON, SUB_LOGON_MOBILE_WEB): ('<1024s' + MACHINE + VERSION, ('address', 'machine', 'version')),
    (MAIN_LOGON, SUB_LOGON_MOBILE_WEB2): ('<1024s' + MACHINE + VERSION, ('address', 'machine', 'version')),
    (MAIN_LOGON, SUB_LOGON_OPEN): ('<128s' + MACHINE + VERSION, ('code', 'machine', 'version')),
    (MAIN_LOGON, SUB_GET_TOKEN): ('<I16s128s', ('user_id', 'password', 'token')),
    (MAIN_LOGON, SUB_GET_TOKEN_QUISP): ('<I64s128s', ('user_id', 'account', 'token')),
    (MAIN_LOGON, SUB_PSWCARD_ANSWER): ('<32s32s', ('challenge', 'answer')),
    (MAIN_LOGON, SUB_EDITION_REPORT): ('<II' + MACHINE, ('user_id', 'seconds', 'machine')),
    (MAIN_SERVER_LIST, SUB_GET_SERVER): ('<II' + VERSION, ('type_id', 'kind_id', 'version')),
    (MAIN_SERVER_LIST, SUB_GET_ONLINE): ('<II' + VERSION, ('type_id', 'kind_id', 'version')),
    (MAIN_SERVER_LIST, SUB_GET_SUBSTATION_SERVER): ('<I' + VERSION, ('substation_id', 'version')),
    (MAIN_SERVER_LIST, SUB_GET_SUBSTATION_ONLINE): ('<I' + VERSION, ('substation_id', 'version')),
    (MAIN_USER_INFO, SUB_CHANGE_INFO): ('<' + VERSION + 'I32s16s16s128sH',
                                        ('version', 'user_id', 'account', 'password', 'new_password', 'signature',
                                         'face')),
    (MAIN_SYSTEM, SUB_SYS_ANSWER): ('<IIB', ('key1', 'key2', 'answer')),
    (MAIN_SYSTEM, SUB_MSGBOX_ANSWER): ('<IIB', ('key1', 'key2', 'button')),
    (MAIN_REPORT, SUB_REPORT_MODULE): ('<II', ('value1', 'value2')),
}


def parse_request(main, sub, payload):
    """The fields of a request as a dict, or None when the command is not a known request or the
    payload does not have its size. Text fields come as bytes up to their terminator."""
    if (main, sub) == (MAIN_SERVER_LIST, SUB_EXPANDED_KINDS):
        if len(payload) < 2:
            return None
        count, = struct.unpack_from('<H', payload)
        # 2 + 6n bytes: the count and the entries in use, nothing behind them.
        if count > 50 or len(payload) != 2 + 6 * count:
            return None
        return {'servers': [struct.unpack_from('<IH', payload, 2 + 6 * i) for i in range(count)]}
    entry = REQUESTS.get((main, sub))
    if entry is None:
        return None
    fmt, names = entry
    if len(payload) != struct.calcsize(fmt):
        return None
    values = struct.unpack(fmt, payload)
    result = {}
    for name, value in zip(names, values):
        if name in ('machine', 'version'):
            result[name] = value
        elif isinstance(value, bytes):
            result[name] = text_of(value)
        else:
            result[name] = value
    return result


def client_version(data):
    return struct.unpack('<III', data)


# ---- Replies, server to client ----

def logon_success(user_id, face, sex, account, email, province, city, district, address):
    return (struct.pack('<IHB', user_id, face, sex) + field(account, 32) + field(email, 32) + field(province, 16) +
            field(city, 16) + field(district, 16) + struct.pack('<I', address))


def logon_success_key(user_id, face, sex, account, key, email, province, city, district, address):
    return (struct.pack('<IHB', user_id, face, sex) + field(account, 32) + field(key, 16) + field(email, 32) +
            field(province, 16) + field(city, 16) + field(district, 16) + struct.pack('<I', address))


def logon_success_quisp(user_id, face, sex, account, quisp, email, province, city, district, address):
    return (struct.pack('<IHB', user_id, face, sex) + field(account, 32) + field(quisp, 64) + field(email, 32) +
            field(province, 16) + field(city, 16) + field(district, 16) + struct.pack('<I', address))


def token_reply(user_id, password, token):
    return struct.pack('<I', user_id) + field(password, 16) + field(token, 128)


def token_quisp_reply(user_id, account, token):
    return struct.pack('<I', user_id) + field(account, 64) + field(token, 128)


def user_extra(value, text):
    return b'\0' + struct.pack('<I', value) + field(text, 128)


def reg_text(text):
    return b'\0' + field(text, 288)


def sys_message(text, flags, close=0):
    data = gbk(text)
    return struct.pack('<BBH', close, flags, len(data)) + data


def action_box(text, style, entries, close=0):
    """entries: (answer id, action, address)."""
    data = gbk(text)
    out = struct.pack('<BIH', close, style, len(data)) + data
    for answer, action, address in entries:
        addr = gbk(address) + b'\0'
        out += struct.pack('<HIB', 7 + len(addr), answer, action) + addr
    return out


def web_open(address, mode, maximise=0, width=0, height=0):
    return field(address, 256) + struct.pack('<BBHH', mode, maximise, width, height)


def sys_question(key1, key2, text):
    return struct.pack('<II', key1, key2) + field(text, 1024)


def message_box(key1, key2, title, text, buttons, modal=0, default=0, close=0):
    """buttons: (caption, action, web_open bytes or None), at most 10."""
    out = struct.pack('<IIB', key1, key2, modal) + field(title, 32) + field(text, 128)
    out += struct.pack('<B', close) + b'\0' * 15 + struct.pack('<BB', default, len(buttons))
    for caption, action, web in buttons:
        out += field(caption, 32) + struct.pack('<B', action) + (web or web_open('', 0))
    out += b'\0' * (295 * (10 - len(buttons)))
    assert len(out) == 3137
    return out


def update_notice(ask, kind, flag, first, version, address):
    texts = [gbk(first), gbk(version), gbk(address)]
    return struct.pack('<BBBHHH', ask, kind, flag, *[len(t) for t in texts]) + b''.join(texts)


def link_info(a, b, c):
    return struct.pack('<IIH', a, b, c)


def info_changed(face, password, signature):
    return struct.pack('<H', face) + field(password, 16) + field(signature, 128)


def user_value(port, dotted):
    return struct.pack('<H', port) + bytes(int(part) for part in dotted.split('.'))


def exit_ad(flag):
    return struct.pack('<I', flag)


# ---- Game-list records ----

def type_item(type_id, name):
    return struct.pack('<I', type_id) + field(name, 16)


def type_item_ex(type_id, name, show_count):
    return type_item(type_id, name) + struct.pack('<B', show_count)


def kind_item(value, online, type_id, kind_id, name, module):
    return struct.pack('<IIII', value, online, type_id, kind_id) + field(name, 16) + field(module, 16)


def station_item(parent_id, station_id, name):
    return struct.pack('<II', parent_id, station_id) + field(name, 32)


def server_item(address, server_id, kind_id, station_id, online, capacity, port, name):
    return struct.pack('<IIIIHHI', address, server_id, kind_id, station_id, online, capacity, port) + field(name, 32)


def server_item_ex(address, server_id, kind_id, station_id, online, capacity, port, name, kind_value, module):
    return (server_item(address, server_id, kind_id, station_id, online, capacity, port, name) +
            struct.pack('<I', kind_value) + field(module, 16))


def web_item(web_id, online, name, url, open_full):
    return struct.pack('<II', web_id, online) + field(name, 32) + field(url, 256) + struct.pack('<B', open_full)


def online_count(item_id, count):
    return struct.pack('<II', item_id, count)


RECORD_SIZES = {
    SUB_LIST_TYPE: 20, SUB_LIST_TYPE_EX: 21, SUB_LIST_KIND: 48, SUB_LIST_KIND_HALL: 48, SUB_LIST_KIND_QUIET: 48,
    SUB_LIST_KIND_PROGRAM: 48, SUB_LIST_STATION: 40, SUB_LIST_SUBSTATION: 40, SUB_LIST_SERVER: 56,
    SUB_LIST_SERVER_EX: 76, SUB_LIST_SUBSTATION_SERVER: 80, SUB_LIST_WEB: 297, SUB_LIST_KIND_ONLINE: 8,
    SUB_LIST_SERVER_ONLINE: 8, SUB_LIST_STATION_ONLINE: 8, SUB_LIST_SUBSTATION_ONLINE: 8,
}


def chunks(records, record_size, payload_limit=4091):
    """Packets of whole records, each within the payload limit."""
    per_packet = payload_limit // record_size
    return [b''.join(records[i:i + per_packet]) for i in range(0, len(records), per_packet)]
