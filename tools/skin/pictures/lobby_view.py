"""The lobby page: the game tree's picture strip (23 cells of 18 x 18, the key colour around each
picture), the buttons beside the selected item, the last-server button, the search strip above
the tree and the splitter's collapse buttons."""

from PIL import ImageDraw

import skinlib as s

CELL = 18
SEARCH_HEIGHT = 25


def cell(draw_picture):
    image = s.blank(CELL, CELL)
    draw_picture(ImageDraw.Draw(image))
    return image


def disc(colour, ring=s.WHITE):
    return lambda d: d.ellipse([3, 3, 14, 14], fill=colour, outline=ring)


def folder(colour):
    def draw(d):
        d.rectangle([2, 5, 8, 7], fill=colour)
        d.rectangle([2, 7, 15, 14], fill=colour, outline=s.mix(colour, (0, 0, 0), 0.4))
    return draw


def globe(d):
    d.ellipse([2, 2, 15, 15], fill=(60, 180, 240), outline=s.WHITE)
    d.line([(2, 8), (15, 8)], fill=s.WHITE)
    d.arc([5, 2, 12, 15], 0, 360, fill=s.WHITE)


def clock(d):
    d.ellipse([2, 2, 15, 15], fill=s.WHITE, outline=s.DEEP)
    d.line([(8, 8), (8, 4)], fill=s.INK, width=2)
    d.line([(8, 8), (12, 10)], fill=s.INK, width=2)


def pad(colour):
    def draw(d):
        d.rounded_rectangle([1, 5, 16, 13], radius=3, fill=colour, outline=s.WHITE)
        d.line([(4, 9), (7, 9)], fill=s.WHITE)
        d.line([(5, 7), (5, 11)], fill=s.WHITE)
        d.ellipse([11, 7, 13, 9], fill=s.WHITE)
    return draw


def house(colour):
    def draw(d):
        d.polygon([(9, 2), (2, 8), (16, 8)], fill=colour)
        d.rectangle([4, 8, 14, 15], fill=colour, outline=s.WHITE)
        d.rectangle([8, 11, 10, 15], fill=s.WHITE)
    return draw


def page(d):
    d.rectangle([4, 2, 14, 15], fill=s.WHITE, outline=s.DEEP)
    for y in (5, 8, 11):
        d.line([(6, y), (12, y)], fill=s.MID)


def flame(d):
    d.polygon([(9, 1), (14, 9), (12, 15), (6, 15), (4, 9)], fill=(250, 120, 30))
    d.polygon([(9, 7), (11, 12), (9, 15), (7, 12)], fill=(255, 220, 80))


def tree_images():
    pictures = [
        globe,                          # 0 the root
        clock,                          # 1 recently played
        folder((250, 200, 70)),         # 2 types
        folder((120, 210, 110)),        # 3
        folder((250, 150, 150)),        # 4
        folder((170, 160, 240)),        # 5
        folder((250, 200, 70)),         # 6
        folder((250, 200, 70)),         # 7
        pad((150, 150, 150)),           # 8 offline practice
        house((90, 170, 230)),          # 9 station
        pad((140, 140, 140)),           # 10 not installed
        pad((60, 160, 230)),            # 11 a game without its own picture
        disc((60, 200, 120)),           # 12 server of an extended record
        disc((80, 220, 90)),            # 13 server
        disc((250, 200, 40)),           # 14 its room is open
        disc((160, 160, 160)),          # 15 its room was closed
        house((240, 150, 60)),          # 16 the sub-station
        disc((110, 200, 250)),          # 17 a favourite or recent copy
        disc((230, 60, 50)),            # 18 full
        disc((80, 220, 90)),            # 19
        disc((80, 220, 90)),            # 20
        page,                           # 21 web page
        flame,                          # 22 hot recommendation
    ]
    return s.strip([cell(p) for p in pictures])


def item_button(caption, top, bottom):
    """A button beside the selected item: one shaped picture, 69 x 16."""
    return lambda: s.face_button(69, 16, caption, top, bottom, size=11, radius=7)


def last_server():
    return s.button_states(59, 19, '上次', outside=(200, 232, 248), size=11)


def search_part(width, left_cap=False, right_cap=False):
    def draw():
        image = s.blank(width, SEARCH_HEIGHT, (200, 232, 248))
        s.vertical_gradient(image, (0, 0, width, SEARCH_HEIGHT), (214, 240, 252), (176, 220, 244))
        d = ImageDraw.Draw(image)
        # The white field the search box sits on: from the left end's magnifier to the right end.
        x0 = 30 if left_cap else 0
        x1 = width - 1 - (100 if right_cap else 0)
        if x1 > x0:
            d.rectangle([x0, 6, x1, 19], fill=s.WHITE)
            d.line([(x0, 6), (x1, 6)], fill=(120, 170, 200))
            d.line([(x0, 19), (x1, 19)], fill=(120, 170, 200))
        if left_cap:
            d.line([(x0, 6), (x0, 19)], fill=(120, 170, 200))
            d.ellipse([8, 6, 18, 16], outline=s.DEEP, width=2)
            d.line([(17, 15), (22, 20)], fill=s.DEEP, width=2)
        if right_cap:
            d.line([(x1, 6), (x1, 19)], fill=(120, 170, 200))
        return image
    return draw


def splitter_button(pointing_left):
    def draw():
        image = s.blank(7, 40)
        d = ImageDraw.Draw(image)
        d.rounded_rectangle([0, 0, 6, 39], radius=3, fill=s.MID, outline=s.DEEP)
        tip, base = (1, 5) if pointing_left else (5, 1)
        d.polygon([(tip, 20), (base, 15), (base, 25)], fill=s.WHITE)
        return image
    return draw


PICTURES = [
    ('Orbel/SERVER_TREE_IMAGES.bmp', tree_images),
    ('Orbel/BTN_FAST_ENTER.BMP', item_button('快速加入', (255, 190, 70), (230, 120, 20))),
    ('Orbel/BTN_ENTER.BMP', item_button('进入房间', (120, 220, 110), (40, 160, 50))),
    ('Orbel/BTN_DOWNLOAD_GAME.BMP', item_button('下载游戏', (120, 200, 250), (30, 120, 210))),
    ('Orbel/BTN_LAST_SERVER.bmp', last_server),
    ('Orbel/BG_FINDGAME_LEFT.BMP', search_part(35, left_cap=True)),
    ('Orbel/BG_FINDGAME_MID.BMP', search_part(10)),
    ('Orbel/BG_FINDGAME_RIGHT.BMP', search_part(105, right_cap=True)),
    ('Common/BTN_SPLITTER_VOR_L.BMP', splitter_button(True)),
    ('Common/BTN_SPLITTER_VOR_R.bmp', splitter_button(False)),
]
