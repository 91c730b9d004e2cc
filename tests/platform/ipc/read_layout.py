#!/usr/bin/env python3
"""Reads a channel's mapping from outside, knowing only the layout and where the platform keeps a
named mapping: the file zb.<uid>.<name> of the shared-memory folder, its data from offset 4096.
Prints: magic, connection count, server-to-client full flag and length, client-to-server full flag
and length."""
import mmap
import os
import struct
import sys

DATA_OFFSET = 4096
SIZE = 8244


def main():
    name = sys.argv[1]
    path = "/dev/shm/zb.%d.%s" % (os.getuid(), name)
    with open(path, "rb") as f:
        with mmap.mmap(f.fileno(), DATA_OFFSET + SIZE, prot=mmap.PROT_READ) as view:
            data = view[DATA_OFFSET:DATA_OFFSET + SIZE]
    magic, = struct.unpack_from("<H", data, 0)
    count, = struct.unpack_from("<I", data, 2)
    server_full, server_length = struct.unpack_from("<BH", data, 6)
    client_full, client_length = struct.unpack_from("<BH", data, 4125)
    print(magic, count, server_full, server_length, client_full, client_length)


if __name__ == "__main__":
    main()
