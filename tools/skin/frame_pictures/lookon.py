"""The spectator options window: its tiled background and its two image buttons (four states side
by side)."""

import skinlib as s
from frame_pictures import frame_look as f

TILE = (20, 50)


def background():
    """A pale tile, lighter at the top, that repeats without seams across and down."""
    image = s.blank(*TILE)
    s.vertical_gradient(image, (0, 0, TILE[0], TILE[1]), (236, 246, 253), (214, 234, 250))
    return image


def button(caption):
    return lambda: f.image_button(60, 22, caption, outside=(214, 234, 250))


PICTURES = [
    ('旁观窗口背景.bmp', background),
    ('旁观窗口确定.bmp', button('确定')),
    ('旁观窗口取消.bmp', button('取消')),
]
