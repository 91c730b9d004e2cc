"""The web pop-up's waiting animation "IEWait.swf", a movie of the project's own kind: a BMP whose
square frames lie side by side, played left to right (platform/mfc/FlashPlayerCtrl.h). A ring of
dots on white whose bright dot goes round once in twelve frames."""

import math

from PIL import ImageDraw

import skinlib as s

SIZE, FRAMES, DOTS = 48, 12, 12


def frame(n):
    image = s.blank(SIZE, SIZE, s.WHITE)
    draw = ImageDraw.Draw(image)
    centre, radius = SIZE / 2, SIZE / 2 - 8
    for dot in range(DOTS):
        angle = 2 * math.pi * dot / DOTS - math.pi / 2
        x, y = centre + radius * math.cos(angle), centre + radius * math.sin(angle)
        # The bright dot trails a tail of paler ones behind it.
        behind = (n - dot) % DOTS
        colour = s.mix(s.DEEP, (225, 235, 242), min(1.0, behind / 5))
        r = 4 if behind == 0 else 3
        draw.ellipse([x - r, y - r, x + r, y + r], fill=colour)
    return image


def movie():
    return s.strip([frame(n) for n in range(FRAMES)], horizontal=True)


PICTURES = [
    ('IEWait.swf', movie),
]
