"""The safe box's and the transfer window's page pictures (365 x 360, under their native forms):
the captions of the form's fields drawn where the fields stand, a blank page for the waiting and
result states, and the loading picture shown until a service page has loaded."""

from PIL import ImageDraw

import skinlib as s

SIZE = (365, 360)
TOP = (236, 246, 253)
BOTTOM = (196, 224, 246)
GOLD = (214, 160, 20)


def page(title, captions):
    """A page with its title and the captions of its fields, right-aligned left of x 136, by
    their rows (page coordinates, the field's top)."""
    def draw():
        image = s.blank(*SIZE)
        s.vertical_gradient(image, (0, 0) + SIZE, TOP, BOTTOM)
        d = ImageDraw.Draw(image)
        d.rectangle([0, 0, SIZE[0] - 1, SIZE[1] - 1], outline=(120, 170, 210))
        coin(d, 24, 8)
        d.text((52, 12), title, font=s.font(14), fill=s.INK)
        for text, top in captions:
            width = d.textlength(text, font=s.font(12))
            d.text((134 - width, top + 3), text, font=s.font(12), fill=s.INK)
        return image
    return draw


def coin(d, x, y):
    d.ellipse([x, y, x + 22, y + 22], fill=GOLD, outline=(150, 100, 0))
    d.text((x + 7, y + 3), '¥', font=s.font(13), fill=s.WHITE)


def blank():
    image = s.blank(*SIZE)
    s.vertical_gradient(image, (0, 0) + SIZE, TOP, BOTTOM)
    d = ImageDraw.Draw(image)
    d.rectangle([0, 0, SIZE[0] - 1, SIZE[1] - 1], outline=(120, 170, 210))
    coin(d, SIZE[0] // 2 - 11, 50)
    return image


def loading():
    image = blank()
    s.centred_text(ImageDraw.Draw(image), (0, 150, SIZE[0], 190), '正在打开页面,请稍候...', 14, s.INK)
    return image


PICTURES = [
    ('Orbel/GOLD_SAVE_IN.bmp', page('存入金币', [('携带金币：', 49), ('存入数量：', 80), ('备    注：', 112)])),
    ('Orbel/GOLD_TAKE_OUT.bmp', page('取出金币', [('保险柜金币：', 49), ('取出数量：', 80), ('提示问题：', 111),
                                              ('问题答案：', 129), ('备    注：', 153)])),
    ('Orbel/TRANSFER.bmp', page('金币转帐', [('携带金币：', 34), ('游戏ID：', 66), ('用户名：', 96),
                                         ('转账数量：', 126), ('备    注：', 156)])),
    ('Orbel/GOLD_BLANK.bmp', blank),
    ('Orbel/WEB_LOADING.bmp', loading),
]
