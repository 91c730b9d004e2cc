#!/usr/bin/env python3
"""Writes the sound files of the frame's sound tests into FOLDER.

    make_media.py FOLDER

WAVE files through Python's wave module where they are well formed, by hand with struct where
they are not; one small standard MIDI file.
"""

import math
import os
import struct
import sys
import wave


def tone(path, width, channels, rate, seconds, freq=440.0):
    frames = int(rate * seconds)
    out = bytearray()
    for i in range(frames):
        value = math.sin(2 * math.pi * freq * i / rate)
        for _ in range(channels):
            if width == 1:
                out += struct.pack("<B", int(128 + 100 * value))
            else:
                out += struct.pack("<h", int(20000 * value))
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        w.writeframes(bytes(out))


def riff(path, chunks, form=b"WAVE", tag=b"RIFF"):
    body = form + b"".join(cid + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")
                          for cid, data in chunks)
    with open(path, "wb") as f:
        f.write(tag + struct.pack("<I", len(body)) + body)


def pcm_format(channels=1, rate=22050, bits=16):
    align = channels * bits // 8
    return struct.pack("<HHIIHH", 1, channels, rate, rate * align, align, bits)


def midi(path):
    # Format 0, 96 ticks a quarter (0.5 s at the default tempo): a piano note for a quarter.
    events = bytes([0x00, 0xC0, 0x00,  # program: piano
                    0x00, 0x90, 60, 100,  # note on
                    0x60, 0x80, 60, 0,  # after 96 ticks: note off
                    0x00, 0xFF, 0x2F, 0x00])  # end of track
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96))
        f.write(b"MTrk" + struct.pack(">I", len(events)) + events)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)

    def at(name):
        return os.path.join(folder, name)

    tone(at("pcm8.wav"), 1, 1, 11025, 0.2)
    tone(at("pcm16.wav"), 2, 2, 22050, 0.2)
    tone(at("long.wav"), 2, 1, 22050, 2.0)
    samples = struct.pack("<%dh" % 200, *([8000] * 200))
    # A compressed format's record keeps its 4 extra bytes.
    extra = struct.pack("<HHIIHH", 2, 1, 22050, 11025, 256, 4) + struct.pack("<H", 4) + b"\1\2\3\4"
    riff(at("adpcm.wav"), [(b"fmt ", extra), (b"data", samples)])
    riff(at("shortfmt.wav"), [(b"fmt ", pcm_format()[:14]), (b"data", samples)])
    riff(at("nodata.wav"), [(b"fmt ", pcm_format())])
    riff(at("notriff.wav"), [(b"fmt ", pcm_format()), (b"data", samples)], tag=b"RIFX")
    riff(at("notwave.wav"), [(b"fmt ", pcm_format()), (b"data", samples)], form=b"AVI ")
    riff(at("empty.wav"), [(b"fmt ", pcm_format()), (b"data", b"")])
    # An extra-byte count far past its chunk.
    hostile = struct.pack("<HHIIHH", 2, 1, 22050, 11025, 256, 4) + struct.pack("<H", 0xFFFF)
    riff(at("hostile.wav"), [(b"fmt ", hostile), (b"data", samples)])
    # A chunk before "fmt " is skipped; a data size beyond the file's end is cut to what is there.
    with open(at("truncated.wav"), "wb") as f:
        body = b"WAVE" + b"LIST" + struct.pack("<I", 3) + b"abc\0" + b"fmt " + struct.pack("<I", 16) + pcm_format()
        body += b"data" + struct.pack("<I", 1 << 30) + samples
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    midi(at("tune.mid"))
    with open(at("notmidi.mid"), "wb") as f:
        f.write(b"this is no music")
    # Damaged pieces the sequencer refuses: a chunk that claims to run far past the file's end
    # (which held the synthesiser in one render for good), time in SMPTE frames, format 2, and a
    # header that counts a track the file does not hold.
    note = bytes([0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00])
    damaged = {
        "pastend.mid": (0, 1, 96, b"MTr\0" + struct.pack(">I", 0xFFFFFFFF) + note),
        "smpte.mid": (0, 1, 0xE728, b"MTrk" + struct.pack(">I", len(note)) + note),
        "format2.mid": (2, 1, 96, b"MTrk" + struct.pack(">I", len(note)) + note),
        "fewtracks.mid": (1, 2, 96, b"MTrk" + struct.pack(">I", len(note)) + note),
    }
    for name, (form, tracks, division, body) in damaged.items():
        with open(at(name), "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, form, tracks, division) + body)


if __name__ == "__main__":
    main()
