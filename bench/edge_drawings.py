#!/usr/bin/env python3
"""Writes small drawings that push the extraction's fast paths to their edges, for
bench/compare_extract.sh (they are not realistic, and not meant to be timed):

  edge-ac1015.dxf, edge-ac1027.dxf: lines of every length from 0 to 79 bytes with a non-ASCII byte
    at every position, LF and CR LF line ends, a lone CR, a 3 MB line, a 1.4 MB text value;
  tokens-ac1015.dxf, tokens-ac1027.dxf: text values made of inline codes, escapes and plain text
    in random order.

  bench/edge_drawings.py OUTPUT_FOLDER
"""
import os
import random
import sys

HEADER = [b"  0", b"SECTION", b"  2", b"HEADER", b"  9", b"$ACADVER", b"  1", None,
          b"  0", b"ENDSEC", b"  0", b"SECTION", b"  2", b"ENTITIES"]
TOKENS = [b"a", b"b", b"X", b"0", b" ", b".", b"-", b"{", b"}", b"\\", b"|", b";",
          b"\\U+00E9", b"\\u+0041", b"\\U+4E2D", b"\\P", b"\\p", b"\\L", b"\\l",
          b"{\\fArial|b0;", b"\\H1.5x;", b"^I", b"%%c", b"\\S1/2;", b"{\\C1;", b"P", b"L"]


class Drawing:
    def __init__(self, version):
        self.out = bytearray()
        for line in HEADER:
            self.line(version if line is None else line)

    def line(self, data, end=b"\r\n"):
        self.out.extend(data + end)

    def text(self, marker, code, value):
        self.line(b"100")
        self.line(marker)
        self.line(code)
        self.line(value)

    def save(self, path):
        self.line(b"  0")
        self.line(b"EOF", b"")
        with open(path, "wb") as f:
            f.write(self.out)


def edge(version, high_bytes, rng):
    d = Drawing(version)
    for n in range(80):
        for pos in range(-1, n):
            b = bytearray(rng.choice(b"abcXYZ019 .-{}\\|;") for _ in range(n))
            if pos >= 0:
                b[pos] = rng.choice(high_bytes)
            d.line(bytes(b), rng.choice([b"\r\n", b"\n"]))
            d.text(b"AcDbText", b"  1", bytes(b))
            d.line(b"  0")
            d.line(b"MTEXT")
            d.text(b"AcDbMText", b"  3", bytes(b))
            d.line(b"  1")
            d.line(bytes(b))
    d.line(b" 10")
    d.line(b"x" * 3_000_001)
    d.text(b"AcDbText", b"  1", b"y\xe9" * 700_001)
    for line in [b"a\rb", b"", b" ", b"  "]:
        d.line(line)
    return d


def tokens(version, high_bytes, rng):
    d = Drawing(version)
    for _ in range(20000):
        value = b"".join(rng.choice(TOKENS + [bytes([rng.choice(high_bytes)])])
                         for _ in range(rng.randint(0, 12)))
        kind = rng.randint(0, 3)
        if kind == 0:
            d.text(b"AcDbText", b"  1", value)
        elif kind == 1:
            d.text(b"AcDbMText", b"  3", value)
            d.line(b"  1")
            d.line(value)
        elif kind == 2:
            d.text(b"AcDbMLeader", b"304", value)
        else:
            d.line(value)
    return d


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    flavours = [(b"AC1015", "ac1015", [0xE9, 0x80, 0x81, 0xFF, 0xA0]),
                (b"AC1027", "ac1027", [0xE9, 0xC3, 0xA9, 0xE4, 0xB8, 0xF0, 0x9F, 0x80])]
    for version, name, high in flavours:
        edge(version, high, random.Random(7)).save(os.path.join(folder, f"edge-{name}.dxf"))
        tokens(version, high, random.Random(11)).save(os.path.join(folder, f"tokens-{name}.dxf"))


if __name__ == "__main__":
    main()
