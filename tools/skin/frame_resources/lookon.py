"""The spectator options window's numbered bitmaps: the tile under its background and under every
Mac-style button (220, 20 x 50), and the fall-backs of its Cancel (228) and OK (229) buttons."""

from frame_pictures import lookon

PICTURES = [
    ('220.bmp', lookon.background),
    ('228.bmp', lookon.button('取消')),
    ('229.bmp', lookon.button('确定')),
]
