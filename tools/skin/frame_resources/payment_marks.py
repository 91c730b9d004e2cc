"""The leave-message window's payment marks (434): two 10 x 10 cells side by side on the magenta
key, the chosen look (a filled round mark) at x 0 and the other (an empty ring) at x 10."""

from PIL import ImageDraw

import skinlib as s

RING = (0, 122, 185)
DOT = (7, 67, 110)


def marks():
    image = s.blank(20, 10, (255, 0, 255))
    d = ImageDraw.Draw(image)
    for left in (0, 10):
        d.ellipse([left, 0, left + 9, 9], fill=(255, 255, 255), outline=RING)
    d.ellipse([3, 3, 6, 6], fill=DOT)
    return image


PICTURES = [('434.bmp', marks)]
