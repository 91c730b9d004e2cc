"""The notice toast's pictures: its shaped background (the key colour outside the rounded
corners), its small close button and its get-mail button, each button with four states."""

from PIL import ImageDraw

import skinlib as s

TOAST_WIDTH, TOAST_HEIGHT = 180, 110
TOAST_BODY = (234, 244, 251)


def global_message():
    image = s.blank(TOAST_WIDTH, TOAST_HEIGHT, TOAST_BODY)
    # The title band the toast writes "系统消息：" on, and a deep body the white text stands on.
    s.vertical_gradient(image, (0, 0, TOAST_WIDTH, 22), (222, 238, 249), (186, 220, 243))
    s.vertical_gradient(image, (4, 24, TOAST_WIDTH - 4, TOAST_HEIGHT - 4), s.MID, s.DEEP)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, TOAST_WIDTH - 1, TOAST_HEIGHT - 1], radius=6, outline=s.DEEP)
    return s.shape(image, 6)


def close_small():
    frames = []
    for back, cross in ((TOAST_BODY, s.DEEP), ((255, 230, 230), (200, 30, 30)), ((230, 120, 120), s.WHITE),
                        (TOAST_BODY, (170, 180, 190))):
        frame = s.blank(12, 12, back)
        draw = ImageDraw.Draw(frame)
        draw.line([(3, 3), (8, 8)], fill=cross, width=2)
        draw.line([(3, 8), (8, 3)], fill=cross, width=2)
        frames.append(frame)
    return s.strip(frames)


def get_mail():
    return s.button_states(57, 19, '获取邮件', outside=s.DEEP, size=11)


PICTURES = [
    ('Common/GLOBAL_MESSAGE.BMP', global_message),
    ('Common/BTN_DLG_CLOSE_S.BMP', close_small),
    ('Common/MESSAGE_GETMAIL.bmp', get_mail),
]
