#!/usr/bin/python3
"""Prints the text of every TEXT and MTEXT entity of a drawing as an outside DXF reader sees it,
in drawing order, one JSON string a line (MTEXT chunks joined, inline codes kept).

Usage: drawing_texts.py DRAWING OUTPUT
"""

import json
import sys

import ezdxf


def main():
    drawing = ezdxf.readfile(sys.argv[1])
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        for entity in drawing.modelspace():
            if entity.dxftype() == "TEXT":
                out.write(json.dumps(entity.dxf.text) + "\n")
            elif entity.dxftype() == "MTEXT":
                out.write(json.dumps(entity.text) + "\n")


main()
