#!/usr/bin/python3
"""Drawings up to AC1018 in the code pages of other languages, written by ezdxf, and a check of
the fonts of a rebuilt drawing.

Usage:
  code_page_drawings.py make FOLDER
      Writes NAME.dxf for every drawing below, and NAME.words: the TEXT values (UTF-8, one a
      line) that the text file extracted from it must show as they are, each a segment.
  code_page_drawings.py fonts DRAWING...
      Exits 1, printing what it found, when a drawing still names an SHX font (a file ending in
      ".shx" or without extension): a text style's font file or big font (shape files aside), or
      an inline font code in an MTEXT.
"""

import re
import sys

import ezdxf

# name: (DXF version, Python codec, texts of the language, a text the code page lacks).
# The last is written as a "\U+" escape, as CAD programs write such characters.
DRAWINGS = {
    "cyrillic": ("R2004", "cp1251", ["Стена", "Дверь Д1", "Окно"], "é"),
    "central": ("R12", "cp1250", ["Ściana", "Drzwi łazienki", "Żółw"], "Ж"),
    "gbk": ("R2000", "gbk", ["墙体", "厨房门", "卫生间"], "ก"),
    "big5": ("R2004", "cp950", ["牆體", "廚房門", "衛生間"], "ก"),
    # Second bytes 5C (a backslash in ASCII): 表 95 5C, ソ 83 5C, 能 94 5C.
    "shiftjis": ("R2000", "cp932", ["表示", "ソフト", "機能表"], "한"),
    "korean": ("R2000", "cp949", ["벽체", "주방 문", "화장실"], "ก"),
}


def escaped(character):
    return "".join(f"\\U+{ord(c):04X}" for c in character)


def make(folder):
    for name, (version, codec, texts, foreign) in DRAWINGS.items():
        doc = ezdxf.new(version)
        doc.encoding = codec
        msp = doc.modelspace()
        layer = texts[0]
        doc.layers.add(layer)
        doc.styles.new("Notes", dxfattribs={"font": "simplex.shx", "bigfont": "gbcbig.shx"})
        if version != "R12":
            # A shape file, as complex line types use: no text style.
            doc.styles.new("", dxfattribs={"font": "ltypeshp.shx", "flags": 1})
        for text in texts:
            msp.add_text(text, dxfattribs={"layer": layer, "style": "Notes"})
        msp.add_text(texts[1] + " " + escaped(foreign))
        if version != "R12":
            msp.add_mtext(
                "{\\fArial|b0|i0;" + texts[0] + "}\\P{\\Fsimplex.shx,gbcbig.shx;" + texts[1] +
                "}\\P" + texts[2], dxfattribs={"style": "Notes"})
            # Long enough that chunks of 250 characters would be lines of up to 500 bytes.
            msp.add_mtext("\\P".join([texts[0] + texts[1] + texts[2]] * 40))
        doc.saveas(f"{folder}/{name}.dxf")
        with open(f"{folder}/{name}.words", "w", encoding="utf-8") as words:
            for text in texts + [texts[1] + " " + foreign]:
                words.write(text + "\n")


# A style's SHX font file, also named without its extension ("txt"); "\f" codes name font
# families ("Arial") and are SHX fonts only with the extension.
SHX_FILE = re.compile(r"(\.shx|^[^.]+)$", re.IGNORECASE)
SHX = re.compile(r"\.shx$", re.IGNORECASE)
# A font code: "\f" or "\F" after an even number of backslashes.
FONT_CODE = re.compile(r"(?<!\\)(?:\\\\)*\\([fF])([^|;\\]*)")


def shx_fonts(path):
    doc = ezdxf.readfile(path)
    found = []
    for style in doc.styles:
        if style.dxf.get("flags", 0) & 1:
            continue
        if SHX_FILE.search(style.dxf.get("font", "").strip()):
            found.append(f"style {style.dxf.name!r} font {style.dxf.font!r}")
        if style.dxf.get("bigfont", ""):
            found.append(f"style {style.dxf.name!r} big font {style.dxf.bigfont!r}")
    for mtext in doc.modelspace().query("MTEXT"):
        for letter, font in FONT_CODE.findall(mtext.text):
            if letter == "F" or SHX.search(font.strip()):
                found.append(f"MTEXT {mtext.dxf.handle} font code \\{letter}{font}")
    return found


def main():
    if sys.argv[1] == "make":
        make(sys.argv[2])
        return 0
    failed = False
    for path in sys.argv[2:]:
        for problem in shx_fonts(path):
            failed = True
            print(f"{path}: {problem}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
