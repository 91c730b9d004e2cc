#!/usr/bin/env python3
"""Makes and reads "UserConnection.REC" files for the marked-players tests, byte for byte with
struct: a 28-byte header <I I 8H H H> (version, length, save time, count, reserved) and 300-byte
records <I B 32s 260s 3x> (user id, relation, name, note; GBK texts).

    connection_file.py make KIND PATH   writes one fixture (see FIXTURES)
    connection_file.py read PATH        prints the header's numbers, then "id relation name|note" a record
"""
import struct
import sys

HEAD = struct.Struct("<II8HHH")
RECORD = struct.Struct("<IB32s260s3x")
TIME = (2026, 12, 3, 16, 7, 30, 0, 0)


def record(user_id, relation, name, note=""):
    return RECORD.pack(user_id, relation, name.encode("gbk"), note.encode("gbk"))


def head(length, count, version=1):
    return HEAD.pack(version, length, *TIME, count, 0)


def sound(records):
    body = b"".join(records)
    return head(HEAD.size + len(body), len(records)) + body


TWO = [record(7001, 1, "阿明", "牌技好"), record(7002, 2, "小黑")]

FIXTURES = {
    # a sound empty file
    "empty": lambda: head(28, 0),
    # the header claims its 327 bytes and one record, which would need 328
    "claims-one": lambda: head(327, 1) + b"\x00" * 299,
    # a version this lobby does not know, with two whole records
    "wrong-version": lambda: HEAD.pack(2, 628, *TIME, 2, 0) + b"".join(TWO),
    # two whole records and a cut third: the header's length is not the file's
    "short-record": lambda: head(28 + 3 * 300, 3) + b"".join(TWO) + record(7003, 1, "半条")[:120],
    # two sound records; 7001 replaces what memory holds for him
    "two": lambda: sound(TWO),
    # 7001 twice: the later record wins
    "duplicate": lambda: sound(TWO + [record(7001, 2, "阿明", "后来的")]),
    # as many records as the header's count can hold
    "full": lambda: sound([record(100000 + i, 1, "p%d" % i) for i in range(65535)]),
    # a name and a note that fill their fields without a terminator
    "unterminated": lambda: sound([RECORD.pack(7005, 1, b"N" * 32, b"x" * 260)]),
}


def read(path):
    data = open(path, "rb").read()
    version, length, *rest = HEAD.unpack_from(data)
    count = rest[8]
    out = sys.stdout.buffer
    out.write(b"version=%d count=%d length=%d size=%d\n" % (version, count, length, len(data)))
    for i in range(count):
        user_id, relation, name, note = RECORD.unpack_from(data, HEAD.size + i * RECORD.size)
        # The texts as they are stored (GBK), as the lobby's own strings are.
        out.write(b"%d %d %s|%s\n" % (user_id, relation, name.rstrip(b"\0"), note.rstrip(b"\0")))


def main():
    if sys.argv[1] == "make":
        with open(sys.argv[3], "wb") as out:
            out.write(FIXTURES[sys.argv[2]]())
    else:
        read(sys.argv[2])


if __name__ == "__main__":
    main()
