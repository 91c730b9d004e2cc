"""The coin service of the test room server: the safe box (152/59 operate, 62 protection query,
64 balance query) and transfers (152/58), answered with 61, 63, 65 and 60 as a game server does.

Every logged-on user starts with CARRIED coins carried and STORED in his safe box, protected by
the hint question QUESTION whose answer is ANSWER (the control's "bank unguarded" takes the
protection away). A transfer goes to a user of the room named by game ID (his user id) or by name;
both given must name the same user."""

import struct

SUB_TRANSFER = 58
SUB_SAFEBOX_OPERATE = 59
SUB_TRANSFER_RESULT = 60
SUB_SAFEBOX_RESULT = 61
SUB_SAFEBOX_GUARD_QUERY = 62
SUB_SAFEBOX_GUARD = 63
SUB_BANK_QUERY = 64
SUB_BANK_BALANCE = 65
REQUESTS = (SUB_TRANSFER, SUB_SAFEBOX_OPERATE, SUB_SAFEBOX_GUARD_QUERY, SUB_BANK_QUERY)

CARRIED = 1000000
STORED = 200000
QUESTION = '我的小学'
ANSWER = '9999'
MAIN_USER = 152


def text(data):
    return data.split(b'\0', 1)[0].decode('gbk', 'replace')


def field(value, size):
    data = value.encode('gbk')[:size - 1]
    return data + b'\0' * (size - len(data))


def safebox_result(success, carried, stored, message):
    return struct.pack('<BxiiI', 1 if success else 0, carried, stored, 0) + field(message, 256)


def transfer_result(success, carried, message):
    return struct.pack('<B8si', 1 if success else 0, b'\0' * 8, carried) + field(message, 256)


class Bank:
    def __init__(self):
        self.accounts = {}  # user id -> [carried, stored]
        self.guarded = True

    def account(self, user_id):
        return self.accounts.setdefault(user_id, [CARRIED, STORED])

    def handle(self, conn, sub, payload):
        """One request of `conn`'s user; a request too short for its record is dropped."""
        if sub == SUB_BANK_QUERY:
            conn.send(MAIN_USER, SUB_BANK_BALANCE, struct.pack('<i', self.account(conn.user_id)[0]))
        elif sub == SUB_SAFEBOX_GUARD_QUERY:
            question = QUESTION if self.guarded else ''
            balance = struct.pack('<i', self.account(conn.user_id)[1])
            conn.send(MAIN_USER, SUB_SAFEBOX_GUARD, balance + field(question, 128))
        elif sub == SUB_SAFEBOX_OPERATE and len(payload) >= 261:
            conn.send(MAIN_USER, SUB_SAFEBOX_RESULT, self.operate(conn.user_id, payload))
        elif sub == SUB_TRANSFER and len(payload) >= 168:
            conn.send(MAIN_USER, SUB_TRANSFER_RESULT, self.transfer(conn, payload))

    def operate(self, user_id, payload):
        amount, operation = struct.unpack_from('<iB', payload)
        answer = text(payload[5:133])
        account = self.account(user_id)
        if operation == 0:
            if amount <= 0 or amount > account[0]:
                return safebox_result(False, account[0], account[1], '存款失败,携带的金币不足')
            account[0] -= amount
            account[1] += amount
            return safebox_result(True, account[0], account[1], '存款成功,存入%d金币' % amount)
        if answer != ANSWER:
            return safebox_result(False, account[0], account[1], '取款失败,密码提示问题的答案不对')
        if amount <= 0 or amount > account[1]:
            return safebox_result(False, account[0], account[1], '取款失败,保险柜的金币不足')
        account[1] -= amount
        account[0] += amount
        return safebox_result(True, account[0], account[1], '取款成功,取出%d金币' % amount)

    def transfer(self, conn, payload):
        game_id, name, amount = struct.unpack_from('<i32si', payload)
        name = text(name)
        account = self.account(conn.user_id)
        with conn.room.lock:
            users = list(conn.room.users.values())
        receiver = next((u for u in users if (game_id == 0 or u.user_id == game_id) and (not name or u.name == name)),
                        None)
        if receiver is None or receiver.user_id == conn.user_id:
            return transfer_result(False, account[0], '转账失败,接收的用户不存在')
        if amount <= 0 or amount > account[0]:
            return transfer_result(False, account[0], '转账失败,携带的金币不足')
        account[0] -= amount
        self.account(receiver.user_id)[0] += amount
        return transfer_result(True, account[0], '转账成功,%s收到%d金币' % (receiver.name, amount))
