"""The log-on window: its shaped background, the advanced area's strips, the log-on type tabs and
the buttons (four states side by side; the tabs two frames, selected first)."""

from PIL import ImageDraw

import skinlib as s

WIDTH, HEIGHT = 350, 282
PANEL = (226, 244, 252)  # the input panel under the tabs


def background():
    image = s.blank(WIDTH, HEIGHT, s.SKY)
    s.vertical_gradient(image, (0, 0, WIDTH, 27), (40, 150, 220), s.DEEP)
    s.vertical_gradient(image, (0, 27, WIDTH, HEIGHT), (176, 226, 250), s.SKY)
    draw = ImageDraw.Draw(image)
    draw.text((10, 5), 'Vantorio 游戏大厅', font=s.font(13), fill=s.WHITE)
    # The banner's frame, the input panel under the tabs and the fields' white boxes.
    draw.rectangle([9, 31, 344, 84], outline=s.DEEP)
    # The panel holds the account, password and "其  它" rows (the open-platform buttons at y 183,
    # 16 high) and ends above the log-on button at y 200.
    draw.rounded_rectangle([6, 131, 343, 199], radius=5, fill=PANEL, outline=s.MID)
    draw.rectangle([73, 134, 262, 156], fill=s.WHITE, outline=(120, 170, 200))
    draw.rectangle([76, 161, 230, 179], fill=s.WHITE, outline=(120, 170, 200))
    draw.line([(6, 248), (343, 248)], fill=s.PALE)
    draw.rounded_rectangle([0, 0, WIDTH - 1, HEIGHT - 1], radius=9, outline=s.DEEP)
    return s.shape(image, 9)


def advanced_strip(top, bottom):
    def draw():
        image = s.blank(WIDTH, 12, s.SKY)
        s.vertical_gradient(image, (0, 0, WIDTH, 12), top, bottom)
        return image
    return draw


def tab(caption):
    def draw():
        selected = s.face_button(72, 24, caption, s.WHITE, (214, 240, 252), text=s.DEEP, radius=5)
        normal = s.face_button(72, 24, caption, (120, 196, 236), (70, 160, 215), text=s.WHITE, radius=5)
        # Only the top corners are round: the tab sits on the panel below it.
        for frame in (selected, normal):
            ImageDraw.Draw(frame).rectangle([0, 18, 71, 23], fill=frame.getpixel((36, 17)))
        return s.strip([selected, normal])
    return draw


def button(width, height, caption, **kw):
    return lambda: s.button_states(width, height, caption, **kw)


def glyph_button(width, height, glyph):
    # On the top strip the corners take the strip's colour; beside the fields the panel's.
    outside = (20, 125, 195) if glyph != '×' or width > 20 else (226, 244, 252)
    return lambda: s.button_states(width, height, glyph, colours=((80, 170, 230), s.DEEP), size=13, radius=3,
                                   outside=outside)


def advanced_option(arrow):
    def draw():
        image = s.blank(72, 20)
        face = s.face_button(72, 20, '高级选项' + arrow, s.PALE, s.MID, text=s.INK, size=12, radius=9)
        image.paste(face, (0, 0))
        return image
    return draw


GREEN = ((120, 210, 90), (40, 150, 40))
ORANGE = ((255, 190, 90), (230, 120, 20))

PICTURES = [
    ('LOGON/BG_LOGON.BMP', background),
    ('LOGON/BG_LOGON_ADV_T.BMP', advanced_strip(s.MID, s.SKY)),
    ('LOGON/BG_LOGON_ADV_M.BMP', advanced_strip(s.SKY, s.SKY)),
    ('LOGON/BG_LOGON_ADV_B.BMP', advanced_strip(s.SKY, s.MID)),
    ('LOGON/BTN_LOGON_TYPE_MNUM.BMP', tab('手机号码')),
    ('LOGON/BTN_LOGON_TYPE_NAME.BMP', tab('用户名')),
    ('LOGON/BTN_LOGON_TYPE_ID.BMP', tab('ID号')),
    ('LOGON/BTN_LOGON_TYPE_QUISP.BMP', tab('QUISP')),
    ('LOGON/BTN_LOGON.bmp', button(56, 40, '登 录', colours=ORANGE, size=15, radius=6)),
    ('LOGON/BTN_LOGON_REG.BMP', button(68, 24, '注册帐号', colours=GREEN)),
    ('LOGON/BTN_LOGON_ACTVIE.BMP', button(68, 24, '激活')),
    ('LOGON/BTN_FIND_PSW.BMP', button(72, 24, '找回密码')),
    ('LOGON/BTN_LOGON_EXIT.BMP', button(72, 24, '退出')),
    ('LOGON/BTN_LOGON_HELP.BMP', glyph_button(21, 20, '?')),
    ('LOGON/BTN_LOGON_CLOSE.BMP', glyph_button(40, 20, '×')),
    ('LOGON/BTN_DEL_ACCOUNT.BMP', glyph_button(20, 20, '×')),
    ('LOGON/BTN_LOGON_SINA.bmp', button(66, 16, '微言', colours=((250, 120, 110), (200, 40, 40)), outside=PANEL)),
    ('LOGON/BTN_LOGON_RENREN.bmp', button(66, 16, '众友', colours=((110, 150, 250), (40, 80, 200)), outside=PANEL)),
    ('LOGON/BTN_ADV_OPTION_DOWN.BMP', advanced_option('▼')),
    ('LOGON/BTN_ADV_OPTION_UP.BMP', advanced_option('▲')),
]
