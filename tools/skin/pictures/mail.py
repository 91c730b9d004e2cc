"""The mail windows' pictures: the mail box's and the compose window's shaped backgrounds (a
caption strip to drag by, the list page's, page text's and fields' places in the colours the
windows paint them, the labels), the rows' split line, the prop frame both windows draw, and the
captionless face of their text buttons (the buttons write their own captions)."""

from PIL import ImageDraw

import skinlib as s

WIDTH = 284
CAPTION = 25
ROW_BACK = (182, 218, 235)    # 0xEBDAB6, the list page and the text view
PAGE_TEXT = (231, 231, 231)   # 0xE7E7E7, under the page text
FIELD = (207, 225, 233)       # 0xE9E1CF, under the compose window's fields
LINE = (120, 170, 210)


def frame(width, height, title):
    image = s.blank(width, height, s.PALE)
    s.vertical_gradient(image, (0, 0, width, CAPTION), s.MID, s.DEEP)
    s.vertical_gradient(image, (0, CAPTION, width, height), (226, 240, 248), (188, 218, 238))
    d = ImageDraw.Draw(image)
    d.text((12, 5), title, font=s.font(13), fill=s.WHITE)
    d.rectangle([0, 0, width - 1, height - 1], outline=s.DEEP)
    return image, d


def box(d, rect, fill):
    x0, y0, x1, y1 = rect
    d.rectangle([x0 - 1, y0 - 1, x1, y1], outline=LINE, fill=fill)


def mail_box():
    image, d = frame(WIDTH, 424, '收件箱')
    box(d, (13, 36, 271, 239), ROW_BACK)
    d.rectangle([78, 248, 205, 263], fill=PAGE_TEXT)
    box(d, (13, 272, 271, 383), ROW_BACK)
    return s.shape(image, 6)


def mail_send():
    image, d = frame(WIDTH, 366, '写邮件')
    label = s.font(12)
    for y, text in ((38, '收件人:'), (65, '主  题:')):
        d.text((14, y), text, font=label, fill=s.INK)
    box(d, (63, 36, 270, 54), FIELD)
    box(d, (63, 63, 270, 81), FIELD)
    box(d, (13, 90, 271, 266), FIELD)
    d.text((62, 279), '数量:', font=label, fill=s.INK)
    box(d, (96, 279, 131, 293), FIELD)
    d.text((140, 279), '金币:', font=label, fill=s.INK)
    box(d, (174, 279, 254, 293), FIELD)
    d.text((62, 299), '左键单击方框选择道具,右键取消', font=s.font(11), fill=(90, 110, 130))
    return s.shape(image, 6)


def split_line():
    image = s.blank(262, 2, ROW_BACK)
    d = ImageDraw.Draw(image)
    d.line([(4, 0), (257, 0)], fill=(150, 180, 200))
    d.line([(4, 1), (257, 1)], fill=(240, 248, 252))
    return image


def prop_frame():
    image = s.blank(38, 38, (240, 246, 250))
    d = ImageDraw.Draw(image)
    d.rectangle([0, 0, 37, 37], outline=(150, 180, 200))
    d.rectangle([1, 1, 36, 36], outline=s.WHITE)
    return image


def button_face():
    return s.button_states(48, 21, '', outside=(200, 225, 242))


PICTURES = [
    ('Orbel/MAIL_GET_BG.BMP', mail_box),
    ('Orbel/MAIL_SEND_BG.BMP', mail_send),
    ('Orbel/MAIL_SPLIT_LINE.bmp', split_line),
    ('Orbel/BG_MAIL_PROP.bmp', prop_frame),
    ('Orbel/BTN_MAIL.BMP', button_face),
]
