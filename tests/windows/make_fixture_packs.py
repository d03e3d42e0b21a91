#!/usr/bin/env python3
"""Writes a small pack directory for comparing the Linux and Windows builds when the demo packs
are not available: a few valid packs, an RP10 string table with text that needs escaping, and
broken files whose error messages carry paths."""
import os
import struct
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)


def pack(chunks, wide=False):
    sizes = b"".join(struct.pack(">I" if wide else ">H", len(c)) for c, _ in chunks)
    flags = bytes(f for _, f in chunks)
    data = b"".join(c for c, _ in chunks)
    return bytes([1 if wide else 0]) + struct.pack(">H", len(chunks)) + sizes + flags + \
        struct.pack(">I", len(data)) + data


def strings(texts):
    body = b"".join(struct.pack(">H", len(t)) + t for t in texts)
    return struct.pack(">H", len(texts)) + body


def write(name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


texts = [b"Oathfall", b"say \"hi\"\tthen\nleave\\", "K\u00f6nig \u2014 \u00e9t\u00e9".encode(),
         b"bad \xff\xfe utf8", b""] + [b"line %d" % i for i in range(20)]
write("RP10", pack([(strings(texts), 0), (b"\x00\x01", 3)]))
write("RP1", pack([(b"abc", 0), (b"", 1), (b"xy", 1), (b"q" * 70000, 7)], wide=True))
write("RP2", pack([(b"\x01\x02\x03", 0xFE)])[:-1])        # cut inside the data area
write("RP3", b"\x00\x00\x04")                               # shorter than any header
write("RP13", pack([(b"", 0), (b"not a def", 0xFE), (b"not a png", 0xFD)]))
write("RPbackup", pack([]))
write("rp4", pack([]))                                      # not a pack file: lower case
write("RP5-k\u00f6pia", pack([(b"\x07", 9)]))                # a name beyond ASCII
