"""The props service of the test room server (main 154), with --props: every logged-on user has a
bag of props, sent after the log-on as the prop level (154/23) and the prop list (154/28, entries
of 10 bytes: DWORD prop id, WORD count, DWORD price in hundredths of a Zo coin, as the props client
reads them); the list goes again whenever the bag changes.

Requests of a room (the records as the room sends them):
  154/1  use (60 bytes: prop, target id, two bytes, 50-byte block), from the room's props client
  154/4  use in the game (60 bytes, the same layout), from the frame
  154/11 buy for (37 bytes: prop at 0, count at 4, kind at 30, target id at 31, flag at 36); kind 4
         is a use on the target (one of the bag's, bought when none is left), any other kind buys
         the count for the target's bag
  154/8  buy (4 bytes: prop): one more in the buyer's bag
  154/7  give (8 bytes: prop, target id): one of the bag's to the target's
A record of another length, a prop the service does not sell, a target not in the room or a use of
a prop neither held nor affordable is dropped. A use sends the effect: a use in the room (154/1)
as 154/20 to every room (prop, user, target, 50 bytes of effect data); a use at a table as 154/25
(prop, user, target, an empty text) to the rooms of both users, which play it over the target's
seat. Each buy costs the prop's price from the coins the user carries (tools/room_server/room_bank.py)."""

import struct

MAIN_PROP = 154
SUB_USE = 1
SUB_USE_IN_GAME = 4
SUB_GIVE = 7
SUB_BUY = 8
SUB_BUY_FOR = 11
SUB_EFFECT = 20
SUB_LEVEL = 23
SUB_ANIMATION = 25
SUB_LIST_EX = 28
REQUESTS = (SUB_USE, SUB_USE_IN_GAME, SUB_GIVE, SUB_BUY, SUB_BUY_FOR)

USE_SIZE = 60
BUY_FOR_SIZE = 37
KIND_USE = 4
PROP_LEVEL = 1
# A prop effect record carries at least 62 bytes; the text after the three DWORDs is empty.
EFFECT_LEAST = 62

# prop id: (count in a new bag, price in Zo coins); the names are the program folder's table
# (tools/skin/program_files/prop_base.py).
CATALOGUE = {293: (3, 2.0), 294: (2, 5.0), 300: (5, 1.0), 301: (0, 1.5)}


def list_entry(prop, count, price):
    return struct.pack('<IHI', prop, count, int(round(price * 100)))


def effect_record(prop, user_id, target_id):
    data = struct.pack('<III', prop, user_id, target_id)
    return data + bytes(EFFECT_LEAST - len(data))


class Props:
    def __init__(self, room):
        self.room = room
        self.bags = {}  # user id -> {prop: count}

    def bag(self, user_id):
        return self.bags.setdefault(user_id, {prop: count for prop, (count, _) in CATALOGUE.items()})

    def list_record(self, user_id):
        bag = self.bag(user_id)
        return b''.join(list_entry(prop, bag.get(prop, 0), CATALOGUE[prop][1]) for prop in sorted(CATALOGUE))

    def logged_on(self, conn):
        conn.send(MAIN_PROP, SUB_LEVEL, bytes([PROP_LEVEL]))
        conn.send(MAIN_PROP, SUB_LIST_EX, self.list_record(conn.user_id))

    def changed(self, user_id):
        for conn in self.connections_of(user_id):
            conn.send(MAIN_PROP, SUB_LIST_EX, self.list_record(user_id))

    def connections_of(self, user_id):
        with self.room.lock:
            return [c for c in self.room.connections if c.user is not None and c.user.user_id == user_id]

    def user(self, user_id):
        with self.room.lock:
            return self.room.users.get(user_id)

    def pay(self, user_id, prop, count=1):
        """Charges the price of `count` props from the coins carried; False when they do not suffice."""
        cost = int(round(CATALOGUE[prop][1] * count))
        account = self.room.bank.account(user_id)
        if account[0] < cost:
            return False
        account[0] -= cost
        return True

    def take(self, user_id, prop):
        """One of the bag's, or one bought; False when neither."""
        bag = self.bag(user_id)
        if bag.get(prop, 0) > 0:
            bag[prop] -= 1
            return True
        return self.pay(user_id, prop)

    def handle(self, conn, sub, payload):
        user_id = conn.user_id
        if sub in (SUB_USE, SUB_USE_IN_GAME) and len(payload) == USE_SIZE:
            prop, target_id = struct.unpack_from('<II', payload)
            self.use(conn, prop, target_id, in_game=sub == SUB_USE_IN_GAME, data=payload[10:60])
        elif sub == SUB_BUY_FOR and len(payload) == BUY_FOR_SIZE:
            prop, count = struct.unpack_from('<IH', payload)
            kind, target_id = payload[30], struct.unpack_from('<I', payload, 31)[0]
            if kind == KIND_USE:
                self.use(conn, prop, target_id, in_game=True, data=bytes(50))
            elif prop in CATALOGUE and count > 0 and self.user(target_id) is not None and self.pay(user_id, prop,
                                                                                                     count):
                self.bag(target_id)[prop] = self.bag(target_id).get(prop, 0) + count
                self.changed(target_id)
        elif sub == SUB_BUY and len(payload) == 4:
            prop = struct.unpack('<I', payload)[0]
            if prop in CATALOGUE and self.pay(user_id, prop):
                self.bag(user_id)[prop] += 1
                self.changed(user_id)
        elif sub == SUB_GIVE and len(payload) == 8:
            prop, target_id = struct.unpack('<II', payload)
            bag = self.bag(user_id)
            if prop in CATALOGUE and self.user(target_id) is not None and bag.get(prop, 0) > 0:
                bag[prop] -= 1
                self.bag(target_id)[prop] = self.bag(target_id).get(prop, 0) + 1
                self.changed(user_id)
                self.changed(target_id)

    def use(self, conn, prop, target_id, in_game, data):
        user_id = conn.user_id
        if prop not in CATALOGUE or self.user(target_id) is None or not self.take(user_id, prop):
            self.room.log('prop %d refused %d %d' % (user_id, prop, target_id))
            return
        self.changed(user_id)
        self.room.log('prop %d used %d %d' % (user_id, prop, target_id))
        if not in_game:
            self.room.broadcast(MAIN_PROP, SUB_EFFECT, struct.pack('<III', prop, user_id, target_id) + data)
            return
        record = effect_record(prop, user_id, target_id)
        for conn_of in self.connections_of(user_id) + [c for c in self.connections_of(target_id) if c is not conn]:
            conn_of.send(MAIN_PROP, SUB_ANIMATION, record)

    def control(self, args):
        """`props USER_ID`: "OK prop:count ..." of the user's bag."""
        bag = self.bag(int(args[0]))
        return 'OK ' + ' '.join('%d:%d' % (prop, bag[prop]) for prop in sorted(bag))
