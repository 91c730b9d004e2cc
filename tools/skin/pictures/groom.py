"""Pictures of the room's own windows: the legend of the user-status marks."""

from PIL import ImageDraw

import skinlib as s

# The status marks of the user lists, in the order the legend explains them.
STATUSES = [
    ((120, 200, 120), '空闲'), ((90, 150, 230), '坐下'), ((240, 190, 40), '准备'),
    ((220, 60, 50), '游戏中'), ((150, 150, 150), '断线'), ((170, 110, 210), '旁观'),
]


def help_image():
    width, height = 150, 22 * len(STATUSES) + 30
    image = s.blank(width, height, (255, 255, 255))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, width - 1, height - 1], outline=s.DEEP)
    s.centred_text(draw, (0, 2, width, 24), '玩家状态图例', 12, s.INK)
    for row, (colour, label) in enumerate(STATUSES):
        y = 28 + 22 * row
        draw.ellipse([14, y + 3, 26, y + 15], fill=colour, outline=s.INK)
        draw.text((36, y + 1), label, font=s.font(12), fill=s.INK)
    return image


PICTURES = [
    ('GRoom/HELP_IMAGE.BMP', help_image),
]
