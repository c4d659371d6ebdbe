#!/usr/bin/python3
"""Makes the fixture fonts of the font and text tests from the Debian DejaVu fonts with fontTools.

usage: make_fixture_fonts.py <output folder>

  QvTypo-SemiBold.ttf  DejaVu Sans Bold renamed: family "QvTypo SemiBold", face "Regular",
                       typographic family "QvTypo", typographic face "SemiBold", weight 600.
  QvNoLatin.ttf        DejaVu Sans cut down to "T", "A" and the space: no "n", "o", "H", "x".
  QvWidthVF.ttf        a variable font of boxes for "a", "n", "o", "H", "x": one 'wdth' axis
                       in percent (75..125, default 100); glyphs narrow with the axis.
  QvClassVF.ttf        the same with a 'wdth' axis in width classes (1..9, default 5).
  QvPair.ttc           a TrueType collection of DejaVu Sans and DejaVu Sans Bold renamed
                       "QvPair" Regular and Bold.
  QvColr.ttf           a COLR version 0 font over a CPAL palette (red, half-transparent blue):
                       "A" has no outline of its own and two colour layers; "B" has its own
                       outline and layers too; "C" has a layer in the text colour (0xFFFF) and
                       one whose palette entry lies beyond the palette.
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


def box_font(out, file_name, family, axis_min, axis_default, axis_max):
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib.tables._g_l_y_f import GlyphCoordinates
    from fontTools.ttLib.tables.TupleVariation import TupleVariation

    names = [".notdef", "space", "a", "n", "o", "H", "x"]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x20: "space", 0x61: "a", 0x6E: "n", 0x6F: "o", 0x48: "H", 0x78: "x"})
    glyphs, metrics = {}, {}
    for name in names:
        pen = TTGlyphPen(None)
        if name != "space":
            pen.moveTo((50, 0))
            pen.lineTo((50, 700))
            pen.lineTo((450, 700))
            pen.lineTo((450, 0))
            pen.closePath()
        glyphs[name] = pen.glyph()
        metrics[name] = (500, 50 if name != "space" else 0)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.setupFvar(axes=[("wdth", axis_min, axis_default, axis_max, "Width")], instances=[])
    # At the narrow end every box and advance is 40% narrower (phantom points carry advances).
    variations = {}
    for name in names:
        if name == "space":
            deltas = [(0, 0), (-200, 0), (0, 0), (0, 0)]
        else:
            deltas = [(0, 0), (0, 0), (-160, 0), (-160, 0), (0, 0), (-200, 0), (0, 0), (0, 0)]
        variations[name] = [TupleVariation({"wdth": (-1.0, -1.0, 0)}, deltas)]
    fb.setupGvar(variations)
    fb.save(os.path.join(out, file_name))


def pair_collection(out):
    from fontTools.ttLib.ttCollection import TTCollection

    faces = []
    for file, style in (("DejaVuSans.ttf", "Regular"), ("DejaVuSans-Bold.ttf", "Bold")):
        font = TTFont(DEJAVU + file)
        set_names(font, {1: "QvPair", 2: style, 3: "QvPair-" + style, 4: "QvPair " + style,
                         6: "QvPair-" + style})
        faces.append(font)
    collection = TTCollection()
    collection.fonts = faces
    collection.save(os.path.join(out, "QvPair.ttc"))


def colr_font(out):
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen
    from fontTools.ttLib.tables import C_O_L_R_, C_P_A_L_

    def box(x0, y0, x1, y1):
        pen = TTGlyphPen(None)
        if x1 > x0:
            pen.moveTo((x0, y0))
            pen.lineTo((x0, y1))
            pen.lineTo((x1, y1))
            pen.lineTo((x1, y0))
            pen.closePath()
        return pen.glyph()

    names = [".notdef", "space", "A", "B", "C", "low", "high"]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x20: "space", 0x41: "A", 0x42: "B", 0x43: "C"})
    glyphs = {".notdef": box(0, 0, 0, 0), "space": box(0, 0, 0, 0), "A": box(0, 0, 0, 0),
              "B": box(100, 0, 500, 700), "C": box(0, 0, 0, 0), "low": box(100, 0, 500, 300),
              "high": box(100, 400, 500, 700)}
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (600, 0) for name in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "QvColr", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.setupCOLR({"A": [("low", 0), ("high", 1)], "B": [("low", 0)],
                  "C": [("low", 0xFFFF), ("high", 7)]}, version=0)
    fb.setupCPAL([[(1.0, 0.0, 0.0, 1.0), (0.0, 0.0, 1.0, 128 / 255)]])
    fb.save(os.path.join(out, "QvColr.ttf"))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    typographic(out)
    no_latin(out)
    box_font(out, "QvWidthVF.ttf", "QvWidthVF", 75, 100, 125)
    box_font(out, "QvClassVF.ttf", "QvClassVF", 1, 5, 9)
    pair_collection(out)
    colr_font(out)


if __name__ == "__main__":
    main()
