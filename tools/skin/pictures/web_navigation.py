"""The lobby web page's own button bar: its six buttons (back, forward, stop, reload, forum, club)
and its background, a left end, a middle tiled across and a right end."""

import skinlib as s

HEIGHT = 23
TOP = (236, 246, 252)
BOTTOM = (190, 224, 244)
EDGE = (101, 186, 230)


def background(width, left_edge=False, right_edge=False):
    image = s.blank(width, HEIGHT)
    s.vertical_gradient(image, (0, 0, width, HEIGHT), TOP, BOTTOM)
    pixels = image.load()
    for x in range(width):
        pixels[x, HEIGHT - 1] = EDGE
    for y in range(HEIGHT):
        if left_edge:
            pixels[0, y] = EDGE
        if right_edge:
            pixels[width - 1, y] = EDGE
    return image


def button(caption, width, size=11):
    # Drawn whole over the bar: the corners take the bar's colour at the buttons' height.
    return s.button_states(width, 15, caption, colours=((110, 196, 244), (30, 132, 204)),
                           outside=s.mix(TOP, BOTTOM, 0.45), size=size)


PICTURES = [
    ('Orbel/BTN_NAVIGATE_BACK.BMP', lambda: button('◀', 18, 9)),
    ('Orbel/BTN_NAVIGATE_TOWARD.BMP', lambda: button('▶', 18, 9)),
    ('Orbel/BTN_NAVIGATE_STOP.BMP', lambda: button('■', 18, 9)),
    ('Orbel/BTN_NAVIGATE_RELOAD.BMP', lambda: button('刷', 18, 10)),
    ('Orbel/BTN_NAVIGATE_BBS.BMP', lambda: button('论坛', 36)),
    ('Orbel/BTN_NAVIGATE_CONFRA.BMP', lambda: button('社团', 36)),
    ('Orbel/BG_NAVIGATE_LEFT.BMP', lambda: background(12, left_edge=True)),
    ('Orbel/BG_NAVIGATE_MID.BMP', lambda: background(8)),
    ('Orbel/BG_NAVIGATE_RIGHT.BMP', lambda: background(12, right_edge=True)),
]
