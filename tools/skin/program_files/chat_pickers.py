"""The chat component's pickers in the program folder: "ChatEmotion\\EMOTIONS.BMP", the emotion
pictures in one row of 24 x 24 cells on the key colour magenta, in the order of the component's
codes ([微笑], [大笑], ...), and "ChatPhrase.ini", the phrases its phrase list offers ([Phrases]
1, 2, ...)."""

from PIL import ImageDraw

import skinlib as s

CELL = 24
SKIN = (255, 214, 80)
EDGE = (170, 110, 20)
INK = (60, 30, 10)


def face(draw, x, mouth='smile', eyes='dots', cheeks=False, tear=False):
    draw.ellipse([x + 2, 2, x + 21, 21], fill=SKIN, outline=EDGE)
    if eyes == 'dots':
        draw.ellipse([x + 7, 8, x + 9, 10], fill=INK)
        draw.ellipse([x + 14, 8, x + 16, 10], fill=INK)
    elif eyes == 'closed':
        draw.line([(x + 6, 9), (x + 10, 9)], fill=INK)
        draw.line([(x + 13, 9), (x + 17, 9)], fill=INK)
    elif eyes == 'angry':
        draw.line([(x + 6, 7), (x + 10, 9)], fill=INK, width=2)
        draw.line([(x + 13, 9), (x + 17, 7)], fill=INK, width=2)
    elif eyes == 'wide':
        draw.ellipse([x + 6, 6, x + 10, 11], fill=s.WHITE, outline=INK)
        draw.ellipse([x + 13, 6, x + 17, 11], fill=s.WHITE, outline=INK)
    elif eyes == 'glasses':
        draw.rectangle([x + 5, 7, x + 10, 11], fill=INK)
        draw.rectangle([x + 13, 7, x + 18, 11], fill=INK)
        draw.line([(x + 10, 8), (x + 13, 8)], fill=INK)
    if mouth == 'smile':
        draw.arc([x + 7, 10, x + 16, 17], 20, 160, fill=INK, width=2)
    elif mouth == 'laugh':
        draw.pieslice([x + 6, 11, x + 17, 19], 0, 180, fill=(200, 40, 40), outline=INK)
    elif mouth == 'sad':
        draw.arc([x + 7, 14, x + 16, 20], 200, 340, fill=INK, width=2)
    elif mouth == 'open':
        draw.ellipse([x + 9, 13, x + 14, 18], fill=(200, 40, 40), outline=INK)
    elif mouth == 'flat':
        draw.line([(x + 8, 15), (x + 15, 15)], fill=INK, width=2)
    elif mouth == 'grin':
        draw.arc([x + 7, 9, x + 18, 17], 10, 120, fill=INK, width=2)
    if cheeks:
        draw.ellipse([x + 4, 12, x + 7, 14], fill=(240, 120, 120))
        draw.ellipse([x + 16, 12, x + 19, 14], fill=(240, 120, 120))
    if tear:
        draw.ellipse([x + 6, 11, x + 9, 16], fill=(80, 160, 240))


def bubble(draw, x, text):
    draw.ellipse([x + 2, 2, x + 21, 21], fill=SKIN, outline=EDGE)
    s.centred_text(draw, (x + 2, 2, x + 22, 22), text, 13, INK)


def hands(draw, x):
    draw.rounded_rectangle([x + 2, 8, x + 12, 16], radius=3, fill=SKIN, outline=EDGE)
    draw.rounded_rectangle([x + 11, 8, x + 21, 16], radius=3, fill=(240, 190, 120), outline=EDGE)


def clap(draw, x):
    draw.polygon([(x + 5, 20), (x + 10, 4), (x + 13, 5), (x + 10, 20)], fill=SKIN, outline=EDGE)
    draw.polygon([(x + 18, 20), (x + 13, 4), (x + 10, 5), (x + 13, 20)], fill=(240, 190, 120), outline=EDGE)
    for dx, dy in ((3, 3), (20, 3), (3, 9), (20, 9)):
        draw.point((x + dx, dy), fill=INK)


def rose(draw, x):
    draw.line([(x + 12, 12), (x + 12, 22)], fill=(40, 130, 50), width=2)
    draw.ellipse([x + 13, 15, x + 18, 19], fill=(60, 160, 70))
    draw.ellipse([x + 6, 2, x + 18, 13], fill=(215, 30, 60), outline=(140, 10, 40))
    draw.arc([x + 9, 5, x + 15, 11], 0, 300, fill=(140, 10, 40))


def heart(draw, x):
    draw.ellipse([x + 3, 4, x + 13, 13], fill=(225, 40, 80))
    draw.ellipse([x + 11, 4, x + 21, 13], fill=(225, 40, 80))
    draw.polygon([(x + 3, 10), (x + 21, 10), (x + 12, 21)], fill=(225, 40, 80))


def coffee(draw, x):
    draw.rectangle([x + 4, 9, x + 16, 20], fill=s.WHITE, outline=(90, 60, 30))
    draw.rectangle([x + 5, 10, x + 15, 12], fill=(110, 70, 30))
    draw.arc([x + 14, 11, x + 21, 17], 270, 90, fill=(90, 60, 30), width=2)
    for dx in (7, 12):
        draw.arc([x + dx - 2, 2, x + dx + 2, 8], 90, 270, fill=(150, 150, 150))


# In the component's order of codes.
EMOTIONS = [
    lambda d, x: face(d, x, 'smile'),                           # 微笑
    lambda d, x: face(d, x, 'laugh', 'closed'),                 # 大笑
    lambda d, x: face(d, x, 'smile', 'closed', cheeks=True),    # 害羞
    lambda d, x: face(d, x, 'grin', 'glasses'),                 # 得意
    lambda d, x: face(d, x, 'sad', tear=True),                  # 流泪
    lambda d, x: face(d, x, 'sad', 'angry'),                    # 发怒
    lambda d, x: face(d, x, 'open', 'wide'),                    # 惊讶
    lambda d, x: face(d, x, 'flat', 'glasses'),                 # 酷
    lambda d, x: face(d, x, 'flat', 'closed'),                  # 睡觉
    lambda d, x: bubble(d, x, '?'),                             # 疑问
    lambda d, x: face(d, x, 'open', 'closed'),                  # 再见
    hands,                                                      # 握手
    clap,                                                       # 鼓掌
    rose,                                                       # 玫瑰
    heart,                                                      # 爱心
    coffee,                                                     # 咖啡
]


def emotions():
    image = s.blank(CELL * len(EMOTIONS), CELL)
    draw = ImageDraw.Draw(image)
    for i, paint in enumerate(EMOTIONS):
        paint(draw, i * CELL)
    return image


PHRASES = [
    '大家好，很高兴见到各位！',
    '和你合作真是太愉快啦',
    '快点出，我等到花儿都谢了',
    '不要走，决战打到天亮',
    '怎么又断线啦，网络太差啦...',
    '再见了，我会想念大家的...',
]


def chat_phrase_ini():
    lines = ['[Phrases]'] + ['%d=%s' % (i + 1, text) for i, text in enumerate(PHRASES)]
    return '\r\n'.join(lines) + '\r\n'


PICTURES = [('ChatEmotion/EMOTIONS.BMP', emotions)]
FILES = [('ChatPhrase.ini', chat_phrase_ini)]
