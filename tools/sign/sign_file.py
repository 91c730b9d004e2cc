#!/usr/bin/env python3
"""Signs a file for the place it is to take under the program folder, as the service does.

    sign_file.py KEY FILE PLACE VERSION [OUT]

KEY is the service's private key (PEM), PLACE the file's place under the program folder with '/'
between folders ("Tictac/Tictac.so", "setup.exe"), VERSION a whole number. Writes OUT (by default
FILE.sig): three lines, "name PLACE", "version VERSION" and "signature HEX", the SHA-256 signature
over the first two lines followed by the file's bytes. A file signed so can only become the file at
PLACE, and only over a version no newer than VERSION.
"""

import subprocess
import sys


def sign(key, path, place, version, out=None):
    if not place or "\n" in place or place.startswith("/") or not str(version).isdigit():
        raise ValueError("a place under the program folder and a whole version are needed")
    header = ("name %s\nversion %d\n" % (place, int(version))).encode()
    with open(path, "rb") as f:
        message = header + f.read()
    signature = subprocess.run(["openssl", "dgst", "-sha256", "-sign", key], input=message,
                               stdout=subprocess.PIPE, check=True).stdout
    with open(out or path + ".sig", "wb") as f:
        f.write(header + b"signature " + signature.hex().encode() + b"\n")


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    sign(*sys.argv[1:])


if __name__ == "__main__":
    main()
