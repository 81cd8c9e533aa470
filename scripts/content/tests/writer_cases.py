#!/usr/bin/python3
"""Writes the writer's cases as one layout package for the C++ test that reads it back through
the window library's parser (WriterCasesTest.cpp).

    writer_cases.py OUTPUT.dxpack
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import pictures  # noqa: E402
from layoutwriter import Package, font, look, obj  # noqa: E402
from pictures import Picture  # noqa: E402

SQUARE = Picture("Square.png", (8, 8), "solid", colours=[0x48C6FF])
WIDE = Picture("Wide.png", (40, 12), "button", state="normal")

OBJECTS = [
    obj("Back", tag="Frame", w=200, h=100, states={"Mouse away": look(SQUARE)}),
    obj("A", "Back", w=50, h=50),
    obj("C", "Back", w=50, h=50),
    obj("B", "A", w=10, h=10),
    obj("Glass", "Back", "Frame", w=10, h=10, states={"Mouse away": look(SQUARE, alpha=51)}),
    obj("Empty", "Back", "Frame", w=10, h=10, no_image=True),
    obj("Sound", "Back", "Checkbox", w=16, h=16, minimum=4),
    obj("Face", "Back", "PictureBox", w=32, h=32,
        states={"Image01": look(SQUARE, alpha=80), "Image02": look(WIDE)}),
    obj("Items", "Back", "ListBox", w=100, h=60),
    obj("ItemsRow", "Items", "ListBoxEntry", w=100, h=14),
    font("ItemsFont", "ItemsRow", face="Arial", size=-12, color=0xFF0000, bold=True, hover=0x0000FF, align=2, x=3,
         y=1),
    obj("Movie", "Back", "Bink", w=64, h=48),
    obj("Ok", "Back", "Button", x=20, y=60, w=100, h=12,
        states={"Mouse away": look(WIDE, hueshift=True, tiling={"TILESTARTX": 8, "TILEENDX": 8}),
                "Mouse over": look(SQUARE)}),
    obj("Span", "Back", "Frame", w=10, h=10, child=False,
        scripts={"Object.Width": "System.ScreenWidth", "Object.Top": "System.ScreenHeight-20"}),
]


def main():
    package = Package("WriterCases", OBJECTS, custom=["Bink"])
    os.makedirs(os.path.dirname(os.path.abspath(sys.argv[1])), exist_ok=True)
    with open(sys.argv[1], "wb") as out:
        out.write(package.zip_bytes(pictures.png_bytes))


if __name__ == "__main__":
    main()
