"""The room's right pane: the user lists' page tabs (two frames, selected first; the tab group
writes the captions), their options button (four states), and the talk bar's channel tabs and
send button."""

from PIL import ImageDraw

import skinlib as s

STRIP = (140, 210, 244)


def page_tab(width, height, caption=''):
    def draw():
        selected = s.face_button(width, height, caption, s.WHITE, (214, 240, 252), text=s.DEEP, radius=4)
        normal = s.face_button(width, height, caption, (120, 196, 236), (70, 160, 215), text=s.WHITE, radius=4)
        # Only the top corners are round: the tab stands on the list below it.
        for frame in (selected, normal):
            ImageDraw.Draw(frame).rectangle([0, height - 5, width - 1, height - 1],
                                            fill=frame.getpixel((width // 2, height - 6)))
        return s.strip([selected, normal])
    return draw


def options_button():
    frames = []
    for top, bottom in (((120, 196, 236), (40, 130, 200)), ((170, 220, 246), (80, 170, 225)),
                        ((40, 130, 200), (120, 196, 236)), ((200, 205, 210), (160, 165, 170))):
        frame = s.face_button(20, 18, '', top, bottom, outside=STRIP, radius=3)
        draw = ImageDraw.Draw(frame)
        for y in (5, 8, 11):
            draw.line([(5, y), (14, y)], fill=s.WHITE)
        frames.append(frame)
    return s.strip(frames)


PICTURES = [
    ('GRoom/TAB_BTN_USER_LIST.BMP', page_tab(66, 22)),
    ('GRoom/BTN_LIST_OPTIONS.bmp', options_button),
    ('GRoom/CHAT_CHANEL_ALL.BMP', page_tab(50, 18, '综合')),
    ('GRoom/CHAT_CHANEL_CMT.BMP', page_tab(50, 18, '社团')),
]
