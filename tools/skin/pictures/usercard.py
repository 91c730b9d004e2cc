"""The user card's pictures: its game page (a soft panel with the avatar's frame and a line between
the profile and the room's counters), the avatar pane's back, and the glory pop-up's round-cornered
back with its progress bar and the bar's empty track."""

from PIL import ImageDraw

import skinlib as s

PAGE = (319, 263)
PAGE_LINE = (150, 190, 220)


def game_page():
    image = s.blank(*PAGE, (246, 251, 254))
    s.vertical_gradient(image, (0, 0, PAGE[0], PAGE[1]), (250, 253, 255), (226, 240, 248))
    d = ImageDraw.Draw(image)
    # The avatar pane lies at (10, 6) of the page, drawn here one pixel further for the offset.
    d.rectangle([10, 6, 10 + 85, 6 + 126], outline=PAGE_LINE)
    d.line([(8, 190), (PAGE[0] - 10, 190)], fill=PAGE_LINE)
    d.rectangle([0, 0, PAGE[0] - 1, PAGE[1] - 1], outline=(120, 170, 210))
    return image


def avatar_back():
    image = s.blank(84, 125, (236, 246, 252))
    s.vertical_gradient(image, (0, 0, 84, 125), (244, 250, 254), (214, 232, 246))
    ImageDraw.Draw(image).rectangle([0, 0, 83, 124], outline=PAGE_LINE)
    return image


def glory_back():
    image = s.blank(200, 112, (255, 250, 236))
    s.vertical_gradient(image, (0, 0, 200, 112), (255, 252, 240), (250, 232, 196))
    d = ImageDraw.Draw(image)
    d.rounded_rectangle([0, 0, 199, 111], radius=6, outline=(200, 150, 70))
    d.line([(14, 24), (186, 24)], fill=(230, 200, 150))
    return image


def bar(top, bottom, line):
    def draw():
        image = s.blank(100, 12)
        s.vertical_gradient(image, (1, 1, 99, 11), top, bottom)
        ImageDraw.Draw(image).rectangle([0, 0, 99, 11], outline=line)
        return image
    return draw


PICTURES = [
    ('Orbel/USER_GAME_INFO.BMP', game_page),
    ('Orbel/AVATAR_BG.bmp', avatar_back),
    ('GRoom/GLORY_BG.bmp', glory_back),
    ('GRoom/GLORY_UPGRADE.bmp', bar((255, 214, 110), (236, 140, 30), (190, 110, 30))),
    ('GRoom/GLORY_UPGRADE_BG.bmp', bar((250, 250, 250), (220, 220, 220), (170, 170, 170))),
]
