"""Pixel drawing for the palette pictures: a small canvas, two pixel fonts and PNG
output, with nothing beyond the Python standard library."""

import struct
import zlib

SIZE = 20  # the pictures sit in 25 x 25 buttons

def _font(rows, text):
    """Glyphs written as a character's line followed by its rows of '#' and '.'."""
    font, lines = {}, [l for l in text.strip().splitlines()]
    for at in range(0, len(lines), rows + 1):
        ch, bits = lines[at].strip(), [l.strip() for l in lines[at + 1:at + 1 + rows]]
        assert len(ch) == 1 and len(bits) == rows and len({len(b) for b in bits}) == 1, ch
        font[ch] = bits
    return font


# 5 x 7 letters for labels of up to three characters.
FONT5 = _font(7, """
A
.###.
#...#
#...#
#####
#...#
#...#
#...#
B
####.
#...#
#...#
####.
#...#
#...#
####.
C
.###.
#...#
#....
#....
#....
#...#
.###.
D
####.
#...#
#...#
#...#
#...#
#...#
####.
E
#####
#....
#....
####.
#....
#....
#####
F
#####
#....
#....
####.
#....
#....
#....
G
.###.
#...#
#....
#.###
#...#
#...#
.####
H
#...#
#...#
#...#
#####
#...#
#...#
#...#
I
.###.
..#..
..#..
..#..
..#..
..#..
.###.
J
..###
...#.
...#.
...#.
...#.
#..#.
.##..
L
#....
#....
#....
#....
#....
#....
#####
M
#...#
##.##
#.#.#
#.#.#
#...#
#...#
#...#
N
#...#
##..#
#.#.#
#..##
#...#
#...#
#...#
O
.###.
#...#
#...#
#...#
#...#
#...#
.###.
P
####.
#...#
#...#
####.
#....
#....
#....
R
####.
#...#
#...#
####.
#.#..
#..#.
#...#
S
.####
#....
#....
.###.
....#
....#
####.
T
#####
..#..
..#..
..#..
..#..
..#..
..#..
U
#...#
#...#
#...#
#...#
#...#
#...#
.###.
V
#...#
#...#
#...#
#...#
#...#
.#.#.
..#..
1
..#..
.##..
..#..
..#..
..#..
..#..
.###.
2
.###.
#...#
....#
...#.
..#..
.#...
#####
3
####.
....#
....#
.###.
....#
....#
####.
4
...#.
..##.
.#.#.
#..#.
#####
...#.
...#.
5
#####
#....
####.
....#
....#
#...#
.###.
6
..##.
.#...
#....
####.
#...#
#...#
.###.
<
...#.
..#..
.#...
#....
.#...
..#..
...#.
>
.#...
..#..
...#.
....#
...#.
..#..
.#...
&
.##..
#..#.
#.#..
.#...
#.#.#
#..#.
.##.#
"
.#.#.
.#.#.
.#.#.
.....
.....
.....
.....
!
..#..
..#..
..#..
..#..
..#..
.....
..#..
-
.....
.....
.....
.###.
.....
.....
.....
x
.....
.....
#...#
.#.#.
..#..
.#.#.
#...#
""")

# 3 x 5 letters for labels of four or five.
FONT3 = _font(5, """
A
.#.
#.#
###
#.#
#.#
B
##.
#.#
##.
#.#
##.
C
.##
#..
#..
#..
.##
D
##.
#.#
#.#
#.#
##.
E
###
#..
##.
#..
###
F
###
#..
##.
#..
#..
H
#.#
#.#
###
#.#
#.#
I
###
.#.
.#.
.#.
###
K
#.#
#.#
##.
#.#
#.#
L
#..
#..
#..
#..
###
M
#.#
###
#.#
#.#
#.#
N
##.
#.#
#.#
#.#
#.#
O
.#.
#.#
#.#
#.#
.#.
P
##.
#.#
##.
#..
#..
R
##.
#.#
##.
#.#
#.#
S
.##
#..
.#.
..#
##.
T
###
.#.
.#.
.#.
.#.
Y
#.#
#.#
.#.
.#.
.#.
1
.#.
##.
.#.
.#.
###
2
##.
..#
.#.
#..
###
3
##.
..#
.#.
..#
##.
""")


def _glyph(font, ch):
    rows = font[ch]
    return rows, len(rows[0]), len(rows)


class Canvas:
    def __init__(self, size=SIZE):
        self.size = size
        self.px = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def set(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.px[y][x] = colour if len(colour) == 4 else (*colour, 255)

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.hline(x0, x1, y0, colour)
        self.hline(x0, x1, y1, colour)
        self.vline(x0, y0, y1, colour)
        self.vline(x1, y0, y1, colour)

    def hline(self, x0, x1, y, colour):
        self.rect(min(x0, x1), y, max(x0, x1), y, colour)

    def vline(self, x, y0, y1, colour):
        self.rect(x, min(y0, y1), x, max(y0, y1), colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, colour)
            if (x0, y0) == (x1, y1):
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, colour, ring=False):
        """A filled circle of radius r around the pixel centre (cx, cy), or its ring."""
        for y in range(self.size):
            for x in range(self.size):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if (ring and r - 0.7 <= d <= r + 0.3) or (not ring and d <= r + 0.3):
                    self.set(x, y, colour)

    def text(self, x, y, label, colour, font=FONT5, scale=1, bold=False, slant=False):
        for ch in label:
            rows, width, height = _glyph(font, ch)
            for r, bits in enumerate(rows):
                shift = (height - 1 - r) // 3 if slant else 0
                for c, bit in enumerate(bits):
                    if bit != '#':
                        continue
                    for dy in range(scale):
                        for dx in range(scale + (1 if bold else 0)):
                            self.set(x + shift + c * scale + dx, y + r * scale + dy, colour)
            x += (width + 1) * scale + (1 if bold else 0)

    def png(self):
        raw = b''.join(b'\x00' + b''.join(bytes(p) for p in row) for row in self.px)
        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
        header = struct.pack('>IIBBBBB', self.size, self.size, 8, 6, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def text_width(label, font=FONT5, scale=1, bold=False):
    width = len(next(iter(font.values()))[0])
    return len(label) * ((width + 1) * scale + (1 if bold else 0)) - scale


def tile(canvas, dark, light):
    """The rounded tile behind a label: the whole picture, so that five small letters
    fit, without a frame for them to run into."""
    canvas.rect(0, 0, SIZE - 1, SIZE - 1, light)
    for x, y in ((0, 0), (SIZE - 1, 0), (0, SIZE - 1), (SIZE - 1, SIZE - 1)):
        canvas.set(x, y, (0, 0, 0, 0))


def label(text, dark, light, **style):
    """A tile with the label centred: 5 x 7 letters for up to three characters (twice
    the size for one), 3 x 5 letters beyond."""
    canvas = Canvas()
    tile(canvas, dark, light)
    if len(text) <= 3:
        font, scale = FONT5, (2 if len(text) == 1 else 1)
    else:
        font, scale = FONT3, 1
    height = (7 if font is FONT5 else 5) * scale
    width = text_width(text, font, scale, style.get('bold', False))
    canvas.text((SIZE - width) // 2, (SIZE - height) // 2, text, dark, font, scale, **style)
    return canvas
