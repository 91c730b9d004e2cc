"""The seat avatars' away pictures, the frame's numbered GIFs 241 (away mode 2) and 242: a
dimmed seat with a sleeping "Z" that rises."""

from PIL import Image, ImageDraw

import skinlib as s

SIZE = (96, 120)


def frame(step, tint):
    image = Image.new('RGB', SIZE, tint)
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([14, 84, 82, 130], radius=22, fill=(150, 150, 160))
    draw.ellipse([26, 24, 70, 74], fill=(210, 205, 200), outline=(130, 130, 130))
    for x in (38, 54):
        draw.line([(x, 48), (x + 5, 48)], fill=(60, 60, 60), width=2)
    draw.text((62, 18 - 4 * step), 'Z', font=s.font(12 + 2 * step), fill=(40, 80, 160))
    return image


def away(tint):
    return lambda: [(frame(step, tint), 400) for step in range(3)]


ANIMATIONS = [
    ('241.gif', away((220, 220, 228))),
    ('242.gif', away((232, 226, 214))),
]
