"""The frame's numbered bitmaps: the message board's strip pieces in the title bar (433 right, 435
left, 436 middle), the fall-backs of the function area's, the panel's and the chat tools' image
buttons when a skin lacks their files, and the user card's middle piece (184) for a skin without
the card's pictures."""

from PIL import ImageDraw

import skinlib as s
from frame_pictures import frame_look as f
from frame_pictures import user_card

STRIP_HEIGHT = 24


def strip_piece(width, left, right):
    def draw():
        image = s.blank(width, STRIP_HEIGHT, f.TITLE_BOTTOM)
        body = s.blank(width, STRIP_HEIGHT)
        s.vertical_gradient(body, (0, 0, width, STRIP_HEIGHT), (255, 252, 236), (240, 232, 200))
        ImageDraw.Draw(body).line([(0, 0), (width - 1, 0)], fill=(200, 180, 120))
        ImageDraw.Draw(body).line([(0, STRIP_HEIGHT - 1), (width - 1, STRIP_HEIGHT - 1)], fill=(200, 180, 120))
        image.paste(body, (0, 0))
        d = ImageDraw.Draw(image)
        if left:
            d.line([(0, 0), (0, STRIP_HEIGHT - 1)], fill=(200, 180, 120))
        if right:
            d.line([(width - 1, 0), (width - 1, STRIP_HEIGHT - 1)], fill=(200, 180, 120))
        return image
    return draw


def fallback(caption, width=40, height=20):
    return lambda: f.image_button(width, height, caption)


PICTURES = [
    ('184.bmp', user_card.middle),
    ('435.bmp', strip_piece(6, True, False)),
    ('436.bmp', strip_piece(16, False, False)),
    ('433.bmp', strip_piece(6, False, True)),
] + [('%d.bmp' % number, fallback(caption)) for number, caption in [
    (199, '大厅'), (264, '视频'), (393, '会员'), (203, '邀请'), (248, '旁观'), (247, '截图'), (249, '声音'),
    (250, '静音'), (252, '进出'), (251, '不显'), (246, '道具'), (254, '金币'), (270, '金币'), (253, '论坛'),
]] + [('%d.bmp' % number, fallback(caption, 20, 20)) for number, caption in [
    (207, '色'), (208, '字'), (210, '清'), (217, '存'),
]]
