"""The main window's skinned caption: its background, drawn across the window's width, and its
buttons (web menu, service menu, minimise, maximise, restore, close), each with four states side
by side (normal, pointer over it, pressed, disabled). The buttons are drawn colour-keyed over the
background, so the key colour lies around their plates and their glyphs have hard edges."""

from PIL import ImageDraw

import skinlib as s

HEIGHT = 26  # the frame's caption height
TOP = (4, 70, 140)
BOTTOM = (26, 132, 204)  # meets the control bar's top below it
BUTTON_HEIGHT = 20
GLYPH = s.WHITE
DISABLED = (110, 140, 170)
HOT = ((92, 178, 236), (160, 215, 245))      # plate and its outline
PRESSED = ((8, 62, 124), (70, 140, 200))
CLOSE_HOT = ((226, 74, 62), (250, 160, 150))
CLOSE_PRESSED = ((160, 36, 28), (220, 110, 100))


def background():
    image = s.blank(16, HEIGHT)
    s.vertical_gradient(image, (0, 0, 16, HEIGHT), TOP, BOTTOM)
    ImageDraw.Draw(image).line([(0, 0), (15, 0)], fill=s.mix(TOP, s.WHITE, 0.35))
    return image


def menu_glyph(draw, cx, colour, plate):
    for y in (5, 9, 13):
        draw.rectangle([cx - 5, y, cx + 5, y + 1], fill=colour)


def service_glyph(draw, cx, colour, plate):
    # A speech bubble with three dots: talk to the service.
    draw.rectangle([cx - 6, 4, cx + 6, 12], outline=colour)
    draw.polygon([(cx - 3, 12), (cx - 3, 16), (cx + 1, 12)], fill=colour)
    for dx in (-3, 0, 3):
        draw.rectangle([cx + dx - 1, 8, cx + dx, 9], fill=colour)


def minimise_glyph(draw, cx, colour, plate):
    draw.rectangle([cx - 5, 13, cx + 4, 14], fill=colour)


def maximise_glyph(draw, cx, colour, plate):
    draw.rectangle([cx - 5, 5, cx + 4, 14], outline=colour)
    draw.rectangle([cx - 5, 5, cx + 4, 6], fill=colour)


def restore_glyph(draw, cx, colour, plate):
    draw.rectangle([cx - 2, 3, cx + 5, 10], outline=colour)
    draw.rectangle([cx - 2, 3, cx + 5, 4], fill=colour)
    draw.rectangle([cx - 6, 7, cx + 1, 14], fill=plate, outline=colour)
    draw.rectangle([cx - 6, 7, cx + 1, 8], fill=colour)


def close_glyph(draw, cx, colour, plate):
    draw.line([(cx - 4, 5), (cx + 4, 13)], fill=colour, width=2)
    draw.line([(cx + 4, 5), (cx - 4, 13)], fill=colour, width=2)


def button(glyph, width=26, hot=HOT, pressed=PRESSED):
    """Normal (the glyph alone on the background), pointer over it, pressed, disabled."""
    frames = []
    for plate, colour, shift in ((None, GLYPH, 0), (hot, GLYPH, 0), (pressed, GLYPH, 1), (None, DISABLED, 0)):
        image = s.blank(width, BUTTON_HEIGHT)
        draw = ImageDraw.Draw(image)
        if plate is not None:
            draw.rounded_rectangle([0, 0, width - 1, BUTTON_HEIGHT - 1], radius=3, fill=plate[0], outline=plate[1])
        glyph(draw, width // 2 + shift, colour, plate[0] if plate is not None else s.KEY)
        frames.append(image)
    return s.strip(frames)


PICTURES = [
    ('Caption/CAPTION_BACK.BMP', background),
    ('Caption/BTN_CAPTION_MENU.BMP', lambda: button(menu_glyph)),
    ('Caption/BTN_CAPTION_SERVICE.BMP', lambda: button(service_glyph)),
    ('Caption/BTN_CAPTION_MIN.BMP', lambda: button(minimise_glyph)),
    ('Caption/BTN_CAPTION_MAX.BMP', lambda: button(maximise_glyph)),
    ('Caption/BTN_CAPTION_RESTORE.BMP', lambda: button(restore_glyph)),
    ('Caption/BTN_CAPTION_CLOSE.BMP', lambda: button(close_glyph, 30, CLOSE_HOT, CLOSE_PRESSED)),
]
