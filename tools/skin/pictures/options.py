"""The options dialog's pictures: its shaped background (a caption strip, the page bar's place and
the page area, magenta outside the rounded corners), the page bar's back and its hot and active row
pictures, the pages' title strip, and the close button's four states."""

from PIL import ImageDraw

import skinlib as s

SIZE = (440, 330)
CAPTION = 26
PAGE_BACK = (207, 225, 233)


def background():
    image = s.blank(*SIZE, s.PALE)
    s.vertical_gradient(image, (0, 0, SIZE[0], CAPTION), s.MID, s.DEEP)
    s.vertical_gradient(image, (0, CAPTION, SIZE[0], SIZE[1]), (226, 240, 248), (188, 218, 238))
    d = ImageDraw.Draw(image)
    d.rectangle([118, 28, SIZE[0] - 5, SIZE[1] - 41], outline=(120, 170, 210), fill=PAGE_BACK)
    d.rectangle([0, 0, SIZE[0] - 1, SIZE[1] - 1], outline=s.DEEP)
    return s.shape(image, 6)


def bar_back():
    image = s.blank(115, 251)
    s.vertical_gradient(image, (0, 0, 115, 251), (236, 246, 252), (200, 226, 244))
    ImageDraw.Draw(image).rectangle([0, 0, 114, 250], outline=(120, 170, 210))
    return image


def row(top, bottom, line):
    def draw():
        image = s.blank(105, 25)
        body = s.blank(103, 23)
        s.vertical_gradient(body, (0, 0, 103, 23), top, bottom)
        image.paste(body, (1, 1))
        ImageDraw.Draw(image).rectangle([1, 1, 103, 23], outline=line)
        return image
    return draw


def title():
    image = s.blank(314, 22)
    s.vertical_gradient(image, (0, 0, 314, 22), (236, 246, 252), PAGE_BACK)
    ImageDraw.Draw(image).line([(0, 21), (313, 21)], fill=(120, 170, 210))
    return image


def close_button():
    return s.button_states(18, 18, '×', colours=((236, 140, 110), (190, 60, 40)), outside=s.DEEP, size=12)


PICTURES = [
    ('Common/BG_OPTIONS.BMP', background),
    ('Common/BG_OPTIONS_LEFT.BMP', bar_back),
    ('Common/BG_OPTIONS_LEFT_BTN_HOT.BMP', row((250, 250, 255), (214, 234, 250), (150, 190, 220))),
    ('Common/BG_OPTIONS_LEFT_BTN_ACT.BMP', row((255, 236, 180), (250, 200, 90), (200, 150, 50))),
    ('Common/BG_OPTIONS_TITLE.BMP', title),
    ('Common/BTN_DLG_CLOSE.BMP', close_button),
]
