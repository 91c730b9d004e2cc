#!/usr/bin/env python3
"""Writes the sample game's sound of a placed mark: a short falling blip, 16-bit mono WAVE.

    make_sound.py FILE
"""

import math
import struct
import sys
import wave

RATE = 22050


def main():
    frames = bytearray()
    count = int(RATE * 0.12)
    for i in range(count):
        fade = 1.0 - i / count
        frequency = 1200 - 500 * i / count
        frames += struct.pack("<h", int(16000 * fade * math.sin(2 * math.pi * frequency * i / RATE)))
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
