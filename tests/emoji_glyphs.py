"""Finds the colour glyphs in a picture of a line of text, and says where they stand.

    emoji_glyphs.py WIDTH HEIGHT < PIXELS

PIXELS are the picture's WIDTH x HEIGHT pixels as 8-bit RGB, row by row (ImageMagick's rgb:-).
A pixel is in colour where its channels lie far apart, which no grey text, no background of a
text box and no fringe of smoothed grey text has over more than a pixel or two. A column is in
colour where at least two of its pixels are; a glyph is a run of such columns, and a gap of one
column is taken for a pale line inside the glyph. It writes one line per glyph, from the left:
its first column and its width in pixels.
"""

import sys

CHROMA = 48  # of 255: the distance between the brightest and the darkest channel
PIXELS_PER_COLUMN = 2
GAP = 1

width, height = int(sys.argv[1]), int(sys.argv[2])
data = sys.stdin.buffer.read()
if len(data) != width * height * 3:
    sys.exit(f"expected {width * height * 3} bytes of pixels, read {len(data)}")

coloured = []
for x in range(width):
    count = 0
    for y in range(height):
        at = (y * width + x) * 3
        pixel = data[at : at + 3]
        if max(pixel) - min(pixel) >= CHROMA:
            count += 1
    coloured.append(count >= PIXELS_PER_COLUMN)

glyphs = []
for x, inside in enumerate(coloured):
    if not inside:
        continue
    if glyphs and x - (glyphs[-1][0] + glyphs[-1][1]) <= GAP:
        glyphs[-1][1] = x - glyphs[-1][0] + 1
    else:
        glyphs.append([x, 1])
for start, size in glyphs:
    print(start, size)
