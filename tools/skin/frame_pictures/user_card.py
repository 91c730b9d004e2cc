"""The user card at the top of the panel: its left part (a frame around the avatar), a middle
piece tiled to the right and bottom edges, and its right end."""

from PIL import ImageDraw

import skinlib as s

HEIGHT = 120
# Dark enough for the card's white texts and its red glory score.
TOP = (72, 104, 140)
BOTTOM = (38, 62, 92)


def piece(width):
    image = s.blank(width, HEIGHT)
    s.vertical_gradient(image, (0, 0, width, HEIGHT), TOP, BOTTOM)
    return image


def left():
    image = piece(92)
    draw = ImageDraw.Draw(image)
    # The avatar's box, (16, 16)-(50, 70), in a soft frame.
    draw.rounded_rectangle([13, 13, 52, 72], radius=4, fill=(236, 242, 248), outline=(150, 190, 230))
    return image


def middle():
    image = piece(8)
    ImageDraw.Draw(image).line([(0, HEIGHT - 1), (7, HEIGHT - 1)], fill=(150, 190, 230))
    return image


def right():
    image = piece(12)
    draw = ImageDraw.Draw(image)
    draw.line([(11, 0), (11, HEIGHT - 1)], fill=(150, 190, 230))
    draw.line([(0, HEIGHT - 1), (11, HEIGHT - 1)], fill=(150, 190, 230))
    return image


PICTURES = [
    ('avatar窗口背景.bmp', left),
    ('avatar窗口背景中.bmp', middle),
    ('avatar窗口背景右.bmp', right),
]
