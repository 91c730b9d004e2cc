"""The splitter between the game and the panel: its tiled bar and the fold button's two faces
(an arrow to the right folds the panel away, one to the left brings it back)."""

from PIL import ImageDraw

import skinlib as s

WIDTH = 10


def bar():
    image = s.blank(WIDTH, 8)
    draw = ImageDraw.Draw(image)
    for x in range(WIDTH):
        t = abs(x - (WIDTH - 1) / 2) / (WIDTH / 2)
        draw.line([(x, 0), (x, 7)], fill=s.mix((150, 200, 236), (70, 140, 200), t))
    return image


def arrow(right):
    def draw():
        image = s.face_button(8, 40, '', (120, 196, 244), (30, 110, 180), radius=3)
        d = ImageDraw.Draw(image)
        tip, back = (6, 1) if right else (1, 6)
        d.polygon([(back, 15), (tip, 20), (back, 25)], fill=s.WHITE)
        return image
    return draw


PICTURES = [
    ('拆分条背景.bmp', bar),
    ('拆分条右.bmp', arrow(True)),
    ('拆分条左.bmp', arrow(False)),
]
