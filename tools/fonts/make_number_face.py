#!/usr/bin/python3
"""Builds the game's seven-segment number face from DSEG7 Classic Bold.

usage: make_number_face.py SOURCE.ttf OUT.ttf

Every glyph gets one advance, so a dim "888,888,888" and a lit value drawn right-
aligned in the same box line up segment for segment. The digits are narrowed and
lowered so that "888,888,888" at size 45 fits a 210-unit box and a digit is about
33 units high (60 % of the 55-unit frame behind the counters). DSEG has no comma and
draws its period without an advance; both are drawn here as a cell of their own.
The source is under the SIL Open Font License 1.1 with the reserved name "DSEG", so
the result keeps that licence and the copyright, and is named otherwise.
"""
import sys

import fontforge
import psMat

ADVANCE = 400  # of 1000 units per em: 11 cells at size 45 take 198 of 210 units
SCALE_X = 0.56  # the 618-unit wide DSEG digit becomes 346 units, leaving a gap
SCALE_Y = 0.733  # the 1000-unit high digit becomes 733 units: 33 design units at 45
# The counters' labels sit 5 units above their frame's centre; with this ascent and
# descent a middle-aligned digit is centred on the frame (ascent - descent = 955).
ASCENT = 1105
DESCENT = 150
DOT = 80  # side of the period's square, about a segment's thickness

FAMILY = "Vornix Segments"
STYLE = "Mono"


def dot_contour(x0, y0, x1, y1):
    pen_points = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    contour = fontforge.contour()
    contour.is_quadratic = True
    for x, y in pen_points:
        contour += fontforge.point(x, y, True)
    contour.closed = True
    return contour


def comma_contour(top):
    """A dot with a short tail slanting down to the left, its top at `top`."""
    c = ADVANCE / 2
    h = DOT / 2
    points = [(c - h, top), (c + h, top), (c + h, top - DOT - 20), (c - 10, top - DOT - 110),
              (c - h - 10, top - DOT - 110), (c - h + 8, top - DOT)]
    contour = fontforge.contour()
    contour.is_quadratic = True
    for x, y in points:
        contour += fontforge.point(x, y, True)
    contour.closed = True
    return contour


def set_shape(font, name, codepoint, contours):
    glyph = font[name] if name in font else font.createChar(codepoint, name)
    glyph.unicode = codepoint
    layer = fontforge.layer()
    layer.is_quadratic = True
    for contour in contours:
        layer += contour
    glyph.foreground = layer
    glyph.width = ADVANCE
    return glyph


def main(source, out):
    font = fontforge.open(source)
    if font.em != 1000:
        font.em = 1000
    for glyph in font.glyphs():
        # Each source glyph is centred on half its advance (zero-width marks on 0);
        # it moves to the centre of its new cell.
        centre = glyph.width / 2
        glyph.transform(psMat.compose(psMat.translate(-centre, 0),
                                      psMat.compose(psMat.scale(SCALE_X, SCALE_Y),
                                                    psMat.translate(ADVANCE / 2, 0))))
        glyph.width = ADVANCE

    half = DOT / 2
    c = ADVANCE / 2
    set_shape(font, "period", 0x2E, [dot_contour(c - half, 0, c + half, DOT)])
    set_shape(font, "comma", 0x2C, [comma_contour(DOT)])
    # Grouping marks of other cultures: a quote high up, and the spaces.
    set_shape(font, "quoteright", 0x2019, [comma_contour(SCALE_Y * 1000)])
    set_shape(font, "quotesingle", 0x27, [comma_contour(SCALE_Y * 1000)])
    for name, codepoint in (("space", 0x20), ("uni00A0", 0xA0), ("uni202F", 0x202F), ("uni2009", 0x2009)):
        set_shape(font, name, codepoint, [])
    minus = font["hyphen"]
    set_shape(font, "minus", 0x2212, [c for c in minus.foreground])
    # A machine's own win is written "+2,160": a plus of two segment-thick bars
    # crossing at the minus's height.
    _, bottom, _, top = minus.boundingBox()
    mid, bar, arm = (bottom + top) / 2, (top - bottom) / 2, 150
    plus = set_shape(font, "plus", 0x2B, [dot_contour(c - arm, mid - bar, c + arm, mid + bar),
                                          dot_contour(c - bar, mid - arm, c + bar, mid + arm)])
    plus.removeOverlap()

    # One advance and no pair adjustments: nothing may shift a cell.
    for lookup in font.gsub_lookups + font.gpos_lookups:
        font.removeLookup(lookup)
    for glyph in font.glyphs():
        glyph.width = ADVANCE

    font.ascent = ASCENT
    font.descent = DESCENT
    font.hhea_ascent, font.hhea_ascent_add = ASCENT, False
    font.hhea_descent, font.hhea_descent_add = -DESCENT, False
    font.hhea_linegap = 0
    font.os2_typoascent, font.os2_typoascent_add = ASCENT, False
    font.os2_typodescent, font.os2_typodescent_add = -DESCENT, False
    font.os2_typolinegap = 0
    font.os2_winascent, font.os2_winascent_add = ASCENT, False
    font.os2_windescent, font.os2_windescent_add = DESCENT, False

    copyright = ('Copyright (c) 2018, keshikan (http://www.keshikan.net), with Reserved Font Name "DSEG". '
                 "Modified for Vornix.")
    font.fontname = "VornixSegments-Mono"
    font.familyname = FAMILY
    font.fullname = FAMILY + " " + STYLE
    font.copyright = copyright
    font.appendSFNTName("English (US)", "Family", FAMILY)
    font.appendSFNTName("English (US)", "SubFamily", STYLE)
    font.appendSFNTName("English (US)", "Fullname", FAMILY + " " + STYLE)
    font.appendSFNTName("English (US)", "PostScriptName", "VornixSegments-Mono")
    font.appendSFNTName("English (US)", "UniqueID", "Vornix Segments Mono (from DSEG7 Classic Regular)")
    font.appendSFNTName("English (US)", "Descriptor",
                        "Modified version of DSEG7 Classic Regular by keshikan (Debian package fonts-dseg): "
                        "every glyph on one advance, narrowed and lowered, comma and period drawn as cells "
                        "of their own. Made by the Vornix build with FontForge.")
    font.appendSFNTName("English (US)", "Sample Text", "888,888,888")
    font.generate(out, flags=("omit-instructions",))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_number_face.py SOURCE.ttf OUT.ttf")
    main(sys.argv[1], sys.argv[2])
