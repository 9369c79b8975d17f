#!/usr/bin/env python3
"""Cuts a font down to the characters the game can show, for the web build's
download: printable ASCII and all of Latin-1 (names typed by players), the
common punctuation and signs, and every other character that appears in the
game's texts (the content files and the sources).

    subset_font.py FONT OUT TEXT_FILE...

Hinting and kerning stay, so the text looks as it does on the desktop."""
import sys

from fontTools import subset

ALWAYS = [(0x20, 0x7E), (0xA0, 0xFF), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC),
          (0x2122, 0x2122), (0x2212, 0x2212)]


def characters(files):
    found = set()
    for first, last in ALWAYS:
        found.update(range(first, last + 1))
    for name in files:
        with open(name, encoding="utf-8", errors="ignore") as f:
            found.update(ord(c) for c in f.read() if ord(c) > 0x7E)
    return found


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    font, out, texts = sys.argv[1], sys.argv[2], sys.argv[3:]
    options = subset.Options()
    options.notdef_outline = True  # a missing character shows as a box, as on the desktop
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.drop_tables += ["FFTM"]  # FontForge's timestamps: nothing a renderer reads
    loaded = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters(texts))
    subsetter.subset(loaded)
    subset.save_font(loaded, out, options)


if __name__ == "__main__":
    main()
