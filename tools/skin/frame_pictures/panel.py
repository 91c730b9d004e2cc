"""The right-hand panel: its background, the chat line's shaped buttons, the chat tools' image
buttons, the props bar's three pieces, the combo boxes' drop button, the user list's scroll bar and
its header. The scroll bar is the scroll-bar kit's picture, the same cells the lobby's lists use."""

from PIL import ImageDraw

import skinlib as s
from frame_pictures import frame_look as f
from pictures.common import scroll_bar


def background():
    image = s.blank(240, 600)
    s.vertical_gradient(image, (0, 0, 240, 600), f.PANEL_TOP, f.PANEL_BOTTOM)
    return image


def chat_button(width, caption):
    return lambda: f.title_button(width, 20, f.text_glyph(caption, 11))


def tool(caption):
    return lambda: f.image_button(20, 20, caption, outside=f.PANEL_BOTTOM, size=11)


def props_piece(width):
    def draw():
        image = s.blank(width, 56)
        s.vertical_gradient(image, (0, 0, width, 56), (250, 250, 240), (226, 220, 196))
        return image
    return draw


def drop_button():
    image = s.face_button(16, 18, '', (150, 210, 246), (60, 140, 210), radius=2, outside=s.WHITE)
    ImageDraw.Draw(image).polygon([(4, 7), (12, 7), (8, 12)], fill=s.WHITE)
    return image


def list_header():
    image = s.blank(240, 24)
    s.vertical_gradient(image, (0, 0, 240, 24), (236, 246, 255), (176, 212, 240))
    return image


PICTURES = [
    ('右视图背景.bmp', background),
    ('聊天发送.bmp', chat_button(20, '发')),
    ('聊天表情.bmp', chat_button(18, '表')),
    ('聊天短语.bmp', chat_button(18, '语')),
    ('聊天大喇叭.bmp', chat_button(18, '喇')),
    ('聊天更多.bmp', chat_button(18, '…')),
    ('聊天颜色.bmp', tool('色')),
    ('聊天字体.bmp', tool('字')),
    ('聊天清屏.bmp', tool('清')),
    ('聊天保存.bmp', tool('存')),
    ('道具背景左.bmp', props_piece(8)),
    ('道具背景中.bmp', props_piece(32)),
    ('道具背景右.bmp', props_piece(8)),
    ('组合框按钮.bmp', drop_button),
    ('滚动条.bmp', scroll_bar),
    ('用户列表头.bmp', list_header),
]
