#!/usr/bin/env python3
"""Writes the small seed corpora for the stream and envelope fuzzers (needs the openssl command)."""
import hashlib
import os
import struct
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))


def s(text):
    data = text.encode("utf-16-le")
    n = len(text)
    if n < 0xFF:
        head = bytes([n])
    elif n < 0xFFFE:
        head = b"\xff" + struct.pack("<H", n)
    else:
        head = b"\xff\xff\xff" + struct.pack("<I", n)
    return b"\xff\xfe\xff" + head + data


def t6(y=2026, mo=12, dw=0, d=13, h=9, mi=30):
    return struct.pack("<6H", y, mo, dw, d, h, mi)


def header(version, next_id, title="Seed"):
    return struct.pack("<HHII", 1234, 777, version, next_id) + s(title) + s("")


def item7(id_, parent, folder, title, text="", attach=b""):
    b = struct.pack("<4i", id_, parent, -1, folder) + s(title) + s(text) + s("link") + t6()
    b += struct.pack("<i", 1) + t6() + t6(0, 0, 0, 0, 0, 0) + struct.pack("<iIi", 2, 0x11111110, 1)
    b += b"".join(s(f) for f in ["1", "2", "", "", "", "", "7"]) + s("a.bin")
    b += struct.pack("<I", len(attach)) + t6() + attach
    return b


def stream_v7():
    b = header(7, 3)
    b += struct.pack("<i", 1) + struct.pack("<I", 1) + s("Credit card") + b"".join(s(c) for c in ["No:", "", "", "", "", "", ""])
    b += struct.pack("<I", 50) + struct.pack("<i", 3)
    b += item7(0, -1, 1, "root") + item7(1, 0, 1, "folder") + item7(2, 1, 0, "note", "{\\rtf1 hi}", b"\x00\x01\x02")
    return b + bytes(16)


def stream_v1():
    b = header(1, 2) + struct.pack("<i", 2)
    b += struct.pack("<3i", 0, -1, 1) + b"\x04root" + struct.pack("<HIH", 0, 1000, 0) + b"\x00"
    b += struct.pack("<3i", 1, 0, 0) + s("note") + struct.pack("<HIqH", 0, 0x8000000A, 5, 0) + b"\x03abc"
    return b + bytes(16)


def stream_v3():
    b = header(3, 2) + struct.pack("<i", 1)
    b += struct.pack("<3i", 1, 0, 0) + s("r") + s("body") + struct.pack("<i", 1) + t6() + t6() + struct.pack("<iI", 0, 0x10000000)
    return b + bytes(16)


def stream_v5():
    b = header(5, 2) + struct.pack("<i", 1)
    b += struct.pack("<4i", 1, 0, -1, 0) + s("card") + s("") + s("lnk") + t6() + struct.pack("<i", 1)
    b += b"".join(s(c) for c in "abcdefg") + struct.pack("<i", 0) + t6() + t6() + struct.pack("<iI", 4, 0)
    return b + bytes(16)


def key_for(password):
    text = password or "Wd3!pK9&xR2^mZ"
    n = len(text)
    h1 = hashlib.sha1(text.encode("utf-16-le")[:n]).digest()
    h2 = hashlib.sha1(text[::-1].encode("utf-16-le")[:n]).digest()
    return (h1 + h2[:12]).hex()


def ecb(key_hex, data):
    whole = len(data) // 16 * 16
    out = subprocess.run(["openssl", "enc", "-aes-256-ecb", "-nopad", "-K", key_hex],
                         input=data[:whole], capture_output=True, check=True).stdout
    return out + data[whole:]


def legacy_key():
    key = bytearray(b"Hushledger-1.0 legacy key block!")
    for i, v in ((1, 0x9C), (7, 0x2E), (13, 0xF1), (21, 0x47), (28, 0xB5), (31, 0x6A)):
        key[i] = v
    return key.hex()


def main():
    streams = {"v7": stream_v7(), "v1": stream_v1(), "v3": stream_v3(), "v5": stream_v5()}
    os.makedirs(os.path.join(here, "corpus", "stream"), exist_ok=True)
    os.makedirs(os.path.join(here, "corpus", "envelope"), exist_ok=True)
    for name, data in streams.items():
        open(os.path.join(here, "corpus", "stream", name), "wb").write(data)
    key = key_for("")
    head = b"\x1a\x7f\x1d\xaf" + ecb(key, bytes(range(64)))
    open(os.path.join(here, "corpus", "envelope", "current-v7"), "wb").write(head + ecb(key, streams["v7"]))
    open(os.path.join(here, "corpus", "envelope", "current-v1"), "wb").write(head + ecb(key, streams["v1"]))
    open(os.path.join(here, "corpus", "envelope", "legacy-v3"), "wb").write(ecb(legacy_key(), streams["v3"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
