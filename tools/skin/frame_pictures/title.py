"""The frame dialog's title bar: the three background pieces (the middle one marks where the panel
begins) and its twelve shaped buttons."""

from PIL import ImageDraw

import skinlib as s
from frame_pictures import frame_look as f

H = f.TITLE_HEIGHT
CLOSE = (26, 18)
BUTTON = (22, 18)
NORMAL = (40, 18)


def background(width):
    def draw():
        image = s.blank(width, H)
        s.vertical_gradient(image, (0, 0, width, H), f.TITLE_TOP, f.TITLE_BOTTOM)
        ImageDraw.Draw(image).line([(0, H - 1), (width - 1, H - 1)], fill=f.TITLE_LINE)
        return image
    return draw


def middle():
    """The joint above the splitter: the title's gradient with a lighter slant toward the panel."""
    image = background(51)()
    draw = ImageDraw.Draw(image)
    for x in range(51):
        shade = s.mix(f.TITLE_TOP, s.WHITE, 0.25 * x / 50)
        draw.line([(x, 2), (x, H - 3)], fill=s.mix(shade, f.TITLE_BOTTOM, 0.3))
    draw.line([(0, H - 1), (50, H - 1)], fill=f.TITLE_LINE)
    return image


def cross(draw, w, h):
    draw.line([(w // 2 - 4, h // 2 - 4), (w // 2 + 4, h // 2 + 4)], fill=s.WHITE, width=2)
    draw.line([(w // 2 - 4, h // 2 + 4), (w // 2 + 4, h // 2 - 4)], fill=s.WHITE, width=2)


def maximise(draw, w, h):
    draw.rectangle([w // 2 - 5, h // 2 - 4, w // 2 + 5, h // 2 + 4], outline=s.WHITE)
    draw.line([(w // 2 - 5, h // 2 - 3), (w // 2 + 5, h // 2 - 3)], fill=s.WHITE)


def restore(draw, w, h):
    draw.rectangle([w // 2 - 2, h // 2 - 5, w // 2 + 5, h // 2 + 1], outline=s.WHITE)
    draw.rectangle([w // 2 - 5, h // 2 - 2, w // 2 + 2, h // 2 + 4], outline=s.WHITE, fill=(34, 112, 186))


def minimise(draw, w, h):
    draw.rectangle([w // 2 - 5, h // 2 + 2, w // 2 + 5, h // 2 + 4], fill=s.WHITE)


def speaker(on):
    def glyph(draw, w, h):
        cx, cy = w // 2 - 3, h // 2
        draw.polygon([(cx - 4, cy - 2), (cx - 1, cy - 2), (cx + 3, cy - 6), (cx + 3, cy + 6), (cx - 1, cy + 2),
                      (cx - 4, cy + 2)], fill=s.WHITE)
        if on:
            draw.arc([cx + 2, cy - 5, cx + 9, cy + 5], -60, 60, fill=s.WHITE)
        else:
            draw.line([(cx + 5, cy - 3), (cx + 10, cy + 3)], fill=(255, 90, 90), width=2)
            draw.line([(cx + 5, cy + 3), (cx + 10, cy - 3)], fill=(255, 90, 90), width=2)
    return glyph


def person(on):
    def glyph(draw, w, h):
        cx, cy = w // 2, h // 2
        draw.ellipse([cx - 3, cy - 7, cx + 3, cy - 1], fill=s.WHITE)
        draw.pieslice([cx - 6, cy - 1, cx + 6, cy + 11], 180, 360, fill=s.WHITE)
        if not on:
            draw.line([(cx - 7, cy + 5), (cx + 7, cy - 7)], fill=(255, 90, 90), width=2)
    return glyph


def button(size, glyph, **kw):
    return lambda: f.title_button(size[0], size[1], glyph, **kw)


PICTURES = [
    ('标题栏背景左.bmp', background(200)),
    ('标题栏背景中.bmp', middle),
    ('标题栏背景右.bmp', background(200)),
    ('标题栏关闭.bmp', button(CLOSE, cross, top=(236, 120, 96), bottom=(186, 52, 34))),
    ('标题栏恢复.bmp', button(BUTTON, restore)),
    ('标题栏最大.bmp', button(BUTTON, maximise)),
    ('标题栏最小.bmp', button(BUTTON, minimise)),
    ('标题栏帮助.bmp', button(BUTTON, f.text_glyph('?', 13))),
    ('标题栏声音开.bmp', button(BUTTON, speaker(True))),
    ('标题栏声音关.bmp', button(BUTTON, speaker(False))),
    ('标题栏用户开.bmp', button(BUTTON, person(True))),
    ('标题栏用户关.bmp', button(BUTTON, person(False))),
    ('标题栏道具.bmp', button(NORMAL, f.text_glyph('道具'), top=(250, 196, 90), bottom=(220, 132, 20))),
    ('标题栏会员.bmp', button(NORMAL, f.text_glyph('会员'), top=(250, 150, 170), bottom=(210, 70, 100))),
    ('标题栏留言.bmp', button((68, 18), f.text_glyph('留言'))),
]
