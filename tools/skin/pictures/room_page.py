"""The room page's own pictures: the rounded corners inside the table area's frame, and the bar of
the right pane's two horizontal splitters around the prop strip (stretched to their size)."""

import skinlib as s

FRAME = (0x65, 0xB9, 0xE6)   # the table area's frame, COLORREF 0xE6B965
CORNER = 6


def corner(left):
    """The frame's colour outside a quarter circle, white inside it, the edge smoothed."""
    def draw():
        image = s.blank(CORNER, CORNER, s.WHITE)
        samples = 4
        for y in range(CORNER):
            for x in range(CORNER):
                outside = 0
                for sy in range(samples):
                    for sx in range(samples):
                        px = x + (sx + 0.5) / samples
                        py = y + (sy + 0.5) / samples
                        dx = CORNER - px if left else px
                        dy = CORNER - py
                        outside += dx * dx + dy * dy > CORNER * CORNER
                image.putpixel((x, y), s.mix(s.WHITE, FRAME, outside / samples ** 2))
        return image
    return draw


def splitter():
    image = s.blank(8, 4)
    for y, colour in enumerate([(176, 222, 246), (140, 209, 244), (140, 209, 244), (96, 172, 222)]):
        for x in range(8):
            image.putpixel((x, y), colour)
    return image


PICTURES = [
    ('GRoom/BG_TOPLEFT.BMP', corner(True)),
    ('GRoom/BG_TOPRIGHT.BMP', corner(False)),
    ('GRoom/BG_SPLITTER_PROP_USERLIST.BMP', splitter),
]
