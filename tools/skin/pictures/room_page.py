"""The room page's own pictures: the bar of the right pane's two horizontal splitters around the
prop strip (stretched to their size)."""

import skinlib as s


def splitter():
    image = s.blank(8, 4)
    for y, colour in enumerate([(176, 222, 246), (140, 209, 244), (140, 209, 244), (96, 172, 222)]):
        for x in range(8):
            image.putpixel((x, y), colour)
    return image


PICTURES = [
    ('GRoom/BG_SPLITTER_PROP_USERLIST.BMP', splitter),
]
