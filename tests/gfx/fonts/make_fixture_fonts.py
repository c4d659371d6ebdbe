#!/usr/bin/python3
"""Makes the fixture fonts of the font and text tests from the Debian DejaVu fonts with fontTools.

usage: make_fixture_fonts.py <output folder>

  QvTypo-SemiBold.ttf  DejaVu Sans Bold renamed: family "QvTypo SemiBold", face "Regular",
                       typographic family "QvTypo", typographic face "SemiBold", weight 600.
  QvNoLatin.ttf        DejaVu Sans cut down to "T", "A" and the space: no "n", "o", "H", "x".
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

DEJAVU = "/usr/share/fonts/truetype/dejavu/"


def set_names(font, names):
    table = font["name"]
    for rec in list(table.names):
        if rec.nameID in names or rec.nameID in (16, 17, 3, 21, 22):
            table.removeNames(nameID=rec.nameID)
    for name_id, text in names.items():
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)


def typographic(out):
    font = TTFont(DEJAVU + "DejaVuSans-Bold.ttf")
    set_names(font, {1: "QvTypo SemiBold", 2: "Regular", 3: "QvTypo-SemiBold",
                     4: "QvTypo SemiBold", 6: "QvTypo-SemiBold", 16: "QvTypo", 17: "SemiBold"})
    font["OS/2"].usWeightClass = 600
    font.save(os.path.join(out, "QvTypo-SemiBold.ttf"))


def no_latin(out):
    font = TTFont(DEJAVU + "DejaVuSans.ttf")
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    sub = subset.Subsetter(options)
    sub.populate(text="TA ")
    sub.subset(font)
    set_names(font, {1: "QvNoLatin", 2: "Regular", 3: "QvNoLatin", 4: "QvNoLatin",
                     6: "QvNoLatin"})
    font.save(os.path.join(out, "QvNoLatin.ttf"))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    typographic(out)
    no_latin(out)


if __name__ == "__main__":
    main()
