#!/usr/bin/python3
"""Writes the font_file fuzz target's seed of a whole font: a TrueType file of two glyphs (an empty
.notdef and a triangle for "A") with every table a font installer reads (head, hhea, maxp, OS/2,
hmtx, cmap, loca, glyf, name, post), its family named in the name table for both the Macintosh and
the Windows platform. Small enough for the fuzzer to change every table; run from the source root:

    /usr/bin/python3 fuzz/FontSeed.py
"""
import os
import struct

FAMILY = "Seed Sans"


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def glyph_triangle():
    # One contour of three on-curve points, coordinates as 16-bit deltas.
    points = [(100, 0), (300, 700), (500, 0)]
    header = struct.pack(">hhhhh", 1, 100, 0, 500, 700)
    body = struct.pack(">H", 2)  # the contour ends at point 2
    body += struct.pack(">H", 0)  # no instructions
    body += bytes([0x01, 0x01, 0x01])  # on curve, 16-bit x and y
    x = y = 0
    xs = b""
    ys = b""
    for px, py in points:
        xs += struct.pack(">h", px - x)
        ys += struct.pack(">h", py - y)
        x, y = px, py
    data = header + body + xs + ys
    return data + b"\0" * (-len(data) % 4)


def name_table():
    records = []
    strings = b""
    entries = []
    for name_id, text in ((1, FAMILY), (2, "Regular"), (4, FAMILY), (6, FAMILY.replace(" ", ""))):
        entries.append((1, 0, 0, name_id, text.encode("ascii")))
        entries.append((3, 1, 0x409, name_id, text.encode("utf-16-be")))
    entries.sort()
    for platform, encoding, language, name_id, raw in entries:
        records.append(struct.pack(">HHHHHH", platform, encoding, language, name_id, len(raw), len(strings)))
        strings += raw
    head = struct.pack(">HHH", 0, len(records), 6 + 12 * len(records))
    return head + b"".join(records) + strings


def cmap_table():
    # Format 4, one segment for "A" (glyph 1) and the closing 0xFFFF segment.
    seg = 2
    sub = struct.pack(">HHHHHHH", 4, 16 + 8 * seg, 0, seg * 2, 4, 1, 0)
    sub += struct.pack(">HH", 0x41, 0xFFFF)  # end codes
    sub += struct.pack(">H", 0)
    sub += struct.pack(">HH", 0x41, 0xFFFF)  # start codes
    sub += struct.pack(">hh", 1 - 0x41, 1)  # deltas
    sub += struct.pack(">HH", 0, 0)  # range offsets
    return struct.pack(">HHHHI", 0, 1, 3, 1, 12) + sub


def font():
    triangle = glyph_triangle()
    glyf = triangle
    loca = struct.pack(">HHH", 0, 0, len(triangle) // 2)
    tables = {
        b"head": struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, 1000, 0, 0,
                             0, 0, 500, 700, 0, 8, 2, 0, 0),
        b"hhea": struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 0, 600, 0, 100, 500, 1, 0, 0, 0, 0, 0, 0,
                             0, 2),
        b"maxp": struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, 2, 3, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0),
        b"OS/2": struct.pack(">HhHHHhhhhhhhhhhh", 4, 600, 400, 5, 0, 650, 600, 0, 75, 650, 600, 0, 350, 50, 250,
                             0) + b"\0" * 10 + struct.pack(">IIII", 1, 0, 0, 0) + b"SEED" +
        struct.pack(">HHHhhhHHIIhhHHH", 0x40, 0x41, 0x41, 800, -200, 0, 800, 200, 1, 0, 700, 700, 0, 0x41, 0),
        b"hmtx": struct.pack(">HhHh", 500, 0, 600, 100),
        b"cmap": cmap_table(),
        b"loca": loca,
        b"glyf": glyf,
        b"name": name_table(),
        b"post": struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0),
    }
    tags = sorted(tables)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    directory = struct.pack(">IHHHH", 0x00010000, count, power * 16, power.bit_length() - 1, count * 16 - power * 16)
    offset = 12 + 16 * count
    records = b""
    body = b""
    for tag in tags:
        data = tables[tag]
        records += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    whole = bytearray(directory + records + body)
    # head's checkSumAdjustment makes the whole file sum to 0xB1B0AFBA.
    head_at = offset + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[:tags.index(b"head")])
    struct.pack_into(">I", whole, head_at + 8, (0xB1B0AFBA - checksum(bytes(whole))) & 0xFFFFFFFF)
    return bytes(whole)


if __name__ == "__main__":
    target = os.path.join("fuzz", "corpus", "font_file", "seed_sans.ttf")
    with open(target, "wb") as out:
        out.write(font())
    print(target, os.path.getsize(target), "bytes")
