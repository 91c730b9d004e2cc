"""The default faces "man<N>.gif" and "woman<N>.gif" (a face that blinks) and the download
placeholder "download<N>.gif" (a turning ring of dots), for the face numbers the programs use."""

import math

from PIL import Image, ImageDraw

SIZE = (96, 120)
FACES = range(0, 6)
# Background tints per face number, so that the faces tell apart.
TINTS = [(214, 228, 240), (222, 236, 214), (240, 226, 210), (232, 220, 240), (240, 236, 206), (214, 236, 236)]


def face(man, number, eyes_open):
    image = Image.new('RGB', SIZE, TINTS[number % len(TINTS)])
    draw = ImageDraw.Draw(image)
    body = (70, 110, 170) if man else (200, 90, 130)
    draw.rounded_rectangle([14, 84, 82, 130], radius=22, fill=body)
    draw.ellipse([26, 24, 70, 74], fill=(250, 222, 196), outline=(150, 110, 90))
    hair = (60, 45, 35) if man else (120, 60, 40)
    if man:
        draw.chord([24, 18, 72, 58], 180, 360, fill=hair)
    else:
        draw.chord([20, 16, 76, 70], 180, 360, fill=hair)
        draw.rectangle([20, 42, 28, 84], fill=hair)
        draw.rectangle([68, 42, 76, 84], fill=hair)
    for x in (38, 54):
        if eyes_open:
            draw.ellipse([x, 44, x + 5, 50], fill=(30, 30, 30))
        else:
            draw.line([(x, 48), (x + 5, 48)], fill=(30, 30, 30), width=2)
    draw.arc([40, 52, 56, 64], 20, 160, fill=(170, 60, 60), width=2)
    return image


def placeholder(number, step, steps=8):
    image = Image.new('RGB', SIZE, TINTS[number % len(TINTS)])
    draw = ImageDraw.Draw(image)
    cx, cy, radius = SIZE[0] // 2, SIZE[1] // 2, 24
    for dot in range(steps):
        angle = 2 * math.pi * dot / steps
        shade = 60 + ((dot - step) % steps) * 24
        x, y = cx + radius * math.cos(angle), cy + radius * math.sin(angle)
        draw.ellipse([x - 5, y - 5, x + 5, y + 5], fill=(shade, shade, min(255, shade + 40)))
    return image


def blinking(man, number):
    # Open for two seconds, shut for a fifth of one.
    return [(face(man, number, True), 2000), (face(man, number, False), 200)]


def turning(number):
    return [(placeholder(number, step), 100) for step in range(8)]


ANIMATIONS = ([('default/man%d.gif' % n, lambda n=n: blinking(True, n)) for n in FACES] +
              [('default/woman%d.gif' % n, lambda n=n: blinking(False, n)) for n in FACES] +
              [('default/download%d.gif' % n, lambda n=n: turning(n)) for n in FACES])
