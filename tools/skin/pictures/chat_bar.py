"""The room's talk bar and the user panel's button bar: the bar backgrounds, the talk bar's image
buttons (send, font, phrases, emotions, speaker, friends) and the panel's middle-bar buttons (props,
mail, player search, growth, missions), four states each."""

import skinlib as s

BAND = (171, 202, 252)
STRIP = (60, 150, 220)


def bar(width, height, top, bottom):
    def draw():
        image = s.blank(width, height)
        s.vertical_gradient(image, (0, 0, width, height), top, bottom)
        return image
    return draw


def buttons(width, height, caption, outside=BAND):
    return lambda: s.button_states(width, height, caption, outside=outside, size=11)


def clipped_button(width, height, shown, caption, outside=BAND):
    """A button whose window is `height` high but whose bar shows only its top `shown` rows (the
    talk bar sets the send button 19 x 22 three pixels above its bottom edge): the button is drawn
    in those rows, the rest is the band's colour."""
    def draw():
        face = s.button_states(width, shown, caption, outside=outside, size=11)
        image = s.blank(face.width, height, outside)
        image.paste(face, (0, 0))
        return image
    return draw


PICTURES = [
    ('GRoom/BG_CHAT_BAR.BMP', bar(8, 22, (120, 190, 240), (80, 160, 225))),
    ('GRoom/CHAT_CHANNEL_BG.BMP', bar(8, 16, (90, 170, 230), STRIP)),
    ('GRoom/BTN_CHAT_SEND.BMP', clipped_button(19, 22, 19, '发')),
    ('GRoom/BTN_CHAT_FONT.BMP', buttons(44, 22, '字体', STRIP)),
    ('GRoom/BTN_CHAT_MESSAGE.BMP', buttons(44, 22, '短语', STRIP)),
    ('GRoom/BTN_CHAT_EXPRESSION.BMP', buttons(44, 22, '表情', STRIP)),
    ('GRoom/BTN_CHAT_SPEAKER.BMP', buttons(44, 22, '喇叭', STRIP)),
    ('GRoom/BTN_CHAT_MORE.BMP', buttons(44, 22, '好友', STRIP)),
    ('GRoom/BTN_LIST_HELP.bmp', buttons(20, 18, '?', (140, 210, 244))),
    ('GRoom/BG_USER_LIST_BTN_BAR.BMP', bar(8, 22, (190, 215, 250), BAND)),
    ('GRoom/BTN_MIDBAR_PROP.bmp', buttons(40, 18, '道具')),
    ('GRoom/BTN_MIDBAR_MAIL.bmp', buttons(40, 18, '邮件')),
    ('GRoom/BTN_MIDBAR_FIND_USER.bmp', buttons(40, 18, '查找')),
    ('GRoom/BTN_MIDBAR_GROW.bmp', buttons(40, 18, '成长')),
    ('GRoom/BTN_MIDBAR_MISSION.bmp', buttons(40, 18, '任务')),
]
