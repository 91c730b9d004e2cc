"""The mail service of the test room server: every account keeps its mails, as a game server
does, and the room connections send, fetch, mark read, take attachments and delete (152/81, 83,
85, 86, 87), answered with the mails (84), the results (88, 'Q' sent, 'V' taken, 'W' deleted) and,
to a recipient who is logged on, the new-mail notice (82).

A mail is the 704-byte record: id at 0, sender id at 4, sender name[32] at 8, recipient name[32] at
44, date flag at 76, date[12] at 81, system flag at 100, title[64] at 101, body[512] at 165, prop id
at 677, prop count at 681, coins at 682, read flag at 694. Mail ids count from 1 for the whole
server. A mail goes to the account of its recipient's name (tools/room_server ACCOUNTS and the
demo accounts); to an unknown name nothing is stored and nothing is answered. Taken coins go to
the taker's carried coins (room_bank.py)."""

import struct
import threading

MAIN_USER = 152
SUB_MAIL_SEND = 81
SUB_MAIL_NOTICE = 82
SUB_MAIL_FETCH = 83
SUB_MAIL_ITEM = 84
SUB_MAIL_READ = 85
SUB_MAIL_TAKE = 86
SUB_MAIL_DELETE = 87
SUB_MAIL_RESULT = 88
REQUESTS = (SUB_MAIL_SEND, SUB_MAIL_FETCH, SUB_MAIL_READ, SUB_MAIL_TAKE, SUB_MAIL_DELETE)
MAIL_SIZE = 704
DATE = '2026-12-16'


def text(data):
    return data.split(b'\0', 1)[0].decode('gbk', 'replace')


def field(value, size):
    data = value.encode('gbk')[:size - 1]
    return data + b'\0' * (size - len(data))


class Mail:
    """One stored mail."""

    def __init__(self, mail_id, sender_id, sender, recipient, title, body, prop_id=0, prop_count=0, coins=0,
                 system=False):
        self.mail_id, self.sender_id, self.sender, self.recipient = mail_id, sender_id, sender, recipient
        self.title, self.body, self.system = title, body, system
        self.prop_id, self.prop_count, self.coins = prop_id, prop_count, coins
        self.read = False

    def record(self):
        data = bytearray(MAIL_SIZE)
        struct.pack_into('<iI32s', data, 0, self.mail_id, self.sender_id, field(self.sender, 32))
        struct.pack_into('<32sB', data, 44, field(self.recipient, 32), 1)
        struct.pack_into('<12s', data, 81, field(DATE, 12))
        struct.pack_into('<B64s512s', data, 100, 1 if self.system else 0, field(self.title, 64), field(self.body, 512))
        struct.pack_into('<IBi', data, 677, self.prop_id, self.prop_count, self.coins)
        data[694] = 1 if self.read else 0
        return bytes(data)

    def describe(self):
        return '%d:%s:%d:%d:%d:%d' % (self.mail_id, self.sender, int(self.read), self.prop_id, self.prop_count,
                                       self.coins)


def result(mail_id, kind):
    return struct.pack('<iB', mail_id, ord(kind)) + b'\0'


class MailService:
    def __init__(self, accounts, bank):
        self.accounts = accounts  # user id -> name
        self.bank = bank
        self.lock = threading.Lock()
        self.boxes = {}  # user id -> [Mail], oldest first
        self.next_id = 1

    def box(self, user_id):
        return self.boxes.setdefault(user_id, [])

    def store(self, recipient_id, **fields):
        with self.lock:
            mail = Mail(self.next_id, recipient=self.accounts.get(recipient_id, ''), **fields)
            self.next_id += 1
            self.box(recipient_id).append(mail)
            return mail

    def unread(self, user_id):
        with self.lock:
            return sum(1 for mail in self.box(user_id) if not mail.read)

    def notify(self, room, user_id):
        with room.lock:
            targets = [c for c in room.connections if c.user_id == user_id and c.user is not None]
        for conn in targets:
            conn.send(MAIN_USER, SUB_MAIL_NOTICE, struct.pack('<i', self.unread(user_id)))

    def handle(self, conn, sub, payload):
        """One request of `conn`'s user; a request too short for its record is dropped."""
        if sub == SUB_MAIL_SEND and len(payload) >= MAIL_SIZE:
            self.send(conn, payload)
            return
        if len(payload) < 4:
            return
        (mail_id,) = struct.unpack_from('<i', payload)
        with self.lock:
            box = self.box(conn.user_id)
            if sub == SUB_MAIL_FETCH:
                replies = [(SUB_MAIL_ITEM, mail.record()) for mail in box if mail.mail_id > mail_id]
            elif sub == SUB_MAIL_READ:
                for mail in box:
                    if mail.mail_id == mail_id:
                        mail.read = True
                replies = []
            elif sub == SUB_MAIL_TAKE:
                replies = self.take(conn.user_id, box, mail_id)
            else:
                kept = [mail for mail in box if mail_id != -1 and mail.mail_id != mail_id]
                gone = len(kept) != len(box) or mail_id == -1
                replies = [(SUB_MAIL_RESULT, result(mail_id, 'W'))] if gone else []
                box[:] = kept
        for reply_sub, data in replies:
            conn.send(MAIN_USER, reply_sub, data)

    def take(self, user_id, box, mail_id):
        mail = next((m for m in box if m.mail_id == mail_id), None)
        if mail is None or (mail.prop_id == 0 and mail.coins <= 0):
            return []
        if mail.coins > 0:
            self.bank.account(user_id)[0] += mail.coins
        mail.prop_id, mail.prop_count, mail.coins = 0, 0, 0
        return [(SUB_MAIL_RESULT, result(mail_id, 'V'))]

    def send(self, conn, payload):
        recipient = text(payload[44:76])
        recipient_id = next((uid for uid, name in self.accounts.items() if name == recipient), None)
        if recipient_id is None:
            return
        prop_id, prop_count, coins = struct.unpack_from('<IBi', payload, 677)
        sender = self.accounts.get(conn.user_id, text(payload[8:40]))
        self.store(recipient_id, sender_id=conn.user_id, sender=sender, title=text(payload[101:165]),
                   body=text(payload[165:677]), prop_id=prop_id, prop_count=prop_count, coins=max(coins, 0))
        conn.send(MAIN_USER, SUB_MAIL_RESULT, result(0, 'Q'))
        self.notify(conn.room, recipient_id)

    def control(self, room, verb, args):
        """`mails USER_ID`: "OK <count> id:sender:read:prop:count:coins ..."; `sendmail USER_ID COUNT
        [PROP COINS]`: COUNT system mails ("系统邮件 N") into that account, the recipient told."""
        if verb == 'mails':
            with self.lock:
                box = list(self.box(int(args[0])))
            return ' '.join(['OK %d' % len(box)] + [mail.describe() for mail in box])
        user_id, count = int(args[0]), int(args[1])
        prop_id, coins = (int(args[2]), int(args[3])) if len(args) >= 4 else (0, 0)
        for i in range(count):
            self.store(user_id, sender_id=0, sender='系统', title='系统邮件 %d' % (i + 1), body='第%d封系统邮件' % (i + 1),
                       prop_id=prop_id, prop_count=1 if prop_id else 0, coins=coins, system=True)
        self.notify(room, user_id)
        return 'OK %d' % count


CONTROL = ('mails', 'sendmail')
