#!/usr/bin/env python3
"""Writes BMP and GIF fixtures with the standard library only, independently of the C++ readers.

make_images.py OUT_DIR writes:
  mono.bmp     1 bit, 10 x 3, bottom-up, palette (black, red): a checker of columns, row 0 on top
               is all palette index 1 (red)
  indexed.bmp  8 bit, 5 x 2, top-down (negative height), 3 used palette entries
  rle8.bmp     8 bit RLE8, 6 x 2, same picture as a run of each colour
  anim.gif     2 colours, 4 x 4, three frames with delays 10, 20 and 50 hundredths, looping
"""
import os
import struct
import sys


def bmp(path, width, height, bits, palette, rows, compression=0, raw=None):
    """rows: top row first, each a list of palette indices."""
    stride = ((width * bits + 31) // 32) * 4
    if raw is None:
        data = b""
        order = rows if height < 0 else list(reversed(rows))
        for row in order:
            if bits == 8:
                line = bytes(row)
            else:  # 1 bit
                line = bytearray((width + 7) // 8)
                for x, v in enumerate(row):
                    if v:
                        line[x // 8] |= 0x80 >> (x % 8)
                line = bytes(line)
            data += line + b"\0" * (stride - len(line))
    else:
        data = raw
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(data), 2835, 2835,
                         len(palette), 0)
    offset = 14 + len(header) + len(table)
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset))
        f.write(header + table + data)


def gif(path, width, height, frames, delays):
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", width, height, 0x80 | 0x00, 0, 0)  # global table of 2 colours
    out += bytes([255, 0, 0, 0, 0, 255])  # red, blue
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for pixels, delay in zip(frames, delays):
        out += b"\x21\xF9\x04" + struct.pack("<BHB", 0x04, delay, 0) + b"\x00"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
        # LZW with 3-bit codes only: a clear code before every second literal keeps the table
        # from growing to 4-bit codes. Codes: 0-3 colours, 4 clear, 5 end.
        codes = []
        for i, p in enumerate(pixels):
            if i % 2 == 0:
                codes.append(4)
            codes.append(p)
        codes.append(5)
        bits = 0
        nbits = 0
        data = bytearray()
        for c in codes:
            bits |= c << nbits
            nbits += 3
            while nbits >= 8:
                data.append(bits & 0xFF)
                bits >>= 8
                nbits -= 8
        if nbits:
            data.append(bits & 0xFF)
        out += b"\x02"  # minimum code size
        for i in range(0, len(data), 255):
            chunk = data[i:i + 255]
            out += bytes([len(chunk)]) + chunk
        out += b"\x00"
    out += b"\x3B"
    with open(path, "wb") as f:
        f.write(out)


def main():
    out = sys.argv[1]
    mono_rows = [[1] * 10, [x % 2 for x in range(10)], [0] * 10]
    bmp(os.path.join(out, "mono.bmp"), 10, 3, 1, [(0, 0, 0), (255, 0, 0)], mono_rows)
    indexed_rows = [[0, 1, 2, 1, 0], [2, 2, 2, 0, 1]]
    palette = [(10, 20, 30), (200, 100, 50), (0, 255, 0)]
    bmp(os.path.join(out, "indexed.bmp"), 5, -2, 8, palette, indexed_rows)
    # RLE8, bottom-up: bottom row 3 x colour 2 then 3 x colour 0; top row 6 x colour 1.
    rle = bytes([3, 2, 3, 0, 0, 0, 6, 1, 0, 0, 0, 1])
    bmp(os.path.join(out, "rle8.bmp"), 6, 2, 8, palette, None, compression=1, raw=rle)
    frames = [[0] * 16, [1] * 16, [0, 1] * 8]
    gif(os.path.join(out, "anim.gif"), 4, 4, frames, [10, 20, 50])


if __name__ == "__main__":
    main()
