#!/usr/bin/python3
"""Cuts a font down to the characters the game can show, for the browser's download.

usage: subset_for_web.py SOURCE.ttf OUT.ttf SOURCE-FOLDER...

Kept: printable ASCII, Latin-1, Latin Extended-A, general punctuation and the few
signs culture formatting writes (U+2212 minus, no-break and narrow spaces, the
quotes), and every other character that appears in the game's sources and resource
files under the given folders. The font's own layout features and kerning stay.
"""
import pathlib
import sys

from fontTools import subset

RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x2000, 0x206F), (0x20A0, 0x20CF), (0x2190, 0x2193), (0x2212, 0x2212)]
SOURCE_SUFFIXES = {".cpp", ".h", ".json", ".txt"}


def characters(folders):
    wanted = {chr(c) for low, high in RANGES for c in range(low, high + 1)}
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                wanted.update(path.read_text(encoding="utf-8", errors="ignore"))
    return {c for c in wanted if c.isprintable() or c == "\u00a0"}


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip())
    source, out, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(source, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(characters(folders))))
    subsetter.subset(font)
    subset.save_font(font, out, options)


if __name__ == "__main__":
    main()
