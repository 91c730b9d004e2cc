"""The frame's colours and the small shapes its pictures share: a shaped title button (the key
colour outside a rounded plate with a glyph), a flat glyph button, and the image buttons' four
states. Not a picture module itself: it offers no PICTURES."""

from PIL import ImageDraw

import skinlib as s

TITLE_HEIGHT = 25
TITLE_TOP = (58, 150, 222)
TITLE_BOTTOM = (18, 96, 168)
TITLE_LINE = (10, 70, 130)
PANEL_TOP = (222, 240, 252)
PANEL_BOTTOM = (190, 222, 244)
BORDER = (40, 110, 170)
PICTURES = []


def title_button(width, height, glyph, top=(96, 178, 236), bottom=(34, 112, 186)):
    """A shaped button of the title bar: a rounded plate with its glyph drawn by `glyph`."""
    image = s.face_button(width, height, '', top, bottom, radius=4)
    draw = ImageDraw.Draw(image)
    glyph(draw, width, height)
    return image


def text_glyph(text, size=12, fill=s.WHITE):
    def glyph(draw, width, height):
        s.centred_text(draw, (0, 0, width, height), text, size, fill)
    return glyph


def image_button(width, height, caption, outside=PANEL_BOTTOM, size=12):
    """The four states of an image button drawn whole over the panel's colour."""
    return s.button_states(width, height, caption, colours=((110, 190, 240), (30, 120, 196)),
                           outside=outside, size=size)
