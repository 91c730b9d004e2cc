"""The props' seat pictures: "property/<prop>.gif" of the show props the tests and the sample game
play (293, a bunch of flowers that opens; 294, a kiss that grows), and the forced-transformation
props' pictures "强制变样秀/<man|woman><number>-<name>.gif" (a face drawn over the seat) for the
numbers 1 to 3."""

import math

from PIL import Image, ImageDraw

import skinlib as s

SIZE = (96, 120)
FORCED = [('猪头', (246, 170, 180)), ('马脸', (170, 120, 80)), ('牛头', (120, 90, 70)),
          ('如花', (250, 200, 210)), ('骷髅头', (235, 235, 225))]


def flowers(step, steps=6):
    image = Image.new('RGB', SIZE, (255, 246, 236))
    draw = ImageDraw.Draw(image)
    draw.line([(48, 112), (48, 60)], fill=(40, 140, 60), width=4)
    radius = 6 + 3 * step
    for petal in range(6):
        angle = 2 * math.pi * petal / 6 + step / steps
        x, y = 48 + radius * math.cos(angle), 50 + radius * math.sin(angle)
        draw.ellipse([x - 8, y - 8, x + 8, y + 8], fill=(230, 60, 110))
    draw.ellipse([42, 44, 54, 56], fill=(250, 210, 60))
    return image


def kiss(step):
    image = Image.new('RGB', SIZE, (255, 240, 228))
    draw = ImageDraw.Draw(image)
    half = 26 + 5 * step
    box = [48 - half, 56 - half // 2, 48 + half, 56 + half // 2]
    draw.pieslice([box[0], box[1], box[2], box[3] + half // 2], 180, 360, fill=(225, 40, 80))
    draw.pieslice([box[0], box[1] - half // 2, box[2], box[3]], 0, 180, fill=(200, 20, 60))
    draw.line([(box[0] + 2, 56), (box[2] - 2, 56)], fill=(130, 0, 30), width=2)
    return image


def forced(name, tint, man, step):
    image = Image.new('RGB', SIZE, (236, 236, 246) if man else (250, 236, 240))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([14, 84, 82, 130], radius=22, fill=(70, 110, 170) if man else (200, 90, 130))
    wobble = 2 if step % 2 else -2
    draw.ellipse([20, 18 + wobble, 76, 80 + wobble], fill=tint, outline=(90, 60, 40))
    for x in (36, 56):
        draw.ellipse([x, 40 + wobble, x + 6, 46 + wobble], fill=(20, 20, 20))
    s.centred_text(draw, (0, 94, 96, 118), name, 12, (255, 255, 255))
    return image


ANIMATIONS = [('property/293.gif', lambda: [(flowers(step), 150) for step in range(6)]),
              ('property/294.gif', lambda: [(kiss(step % 4), 400) for step in range(8)])] + [
    ('强制变样秀/%s%d-%s.gif' % ('man' if man else 'woman', number, name),
     lambda name=name, tint=tint, man=man: [(forced(name, tint, man, step), 300) for step in range(2)])
    for name, tint in FORCED for man in (True, False) for number in (1, 2, 3)
]
