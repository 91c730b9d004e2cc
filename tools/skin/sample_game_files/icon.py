"""The sample game's "icon.ico": a noughts-and-crosses board, 32 and 16 pixels."""

from PIL import Image, ImageDraw


def icon():
    image = Image.new('RGBA', (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, 31, 31], radius=6, fill=(250, 250, 245, 255), outline=(40, 110, 170, 255))
    for at in (11, 21):
        draw.line([(at, 4), (at, 27)], fill=(60, 60, 60, 255), width=2)
        draw.line([(4, at), (27, at)], fill=(60, 60, 60, 255), width=2)
    draw.line([(5, 5), (9, 9)], fill=(210, 40, 40, 255), width=2)
    draw.line([(5, 9), (9, 5)], fill=(210, 40, 40, 255), width=2)
    draw.ellipse([14, 14, 18, 18], outline=(40, 80, 220, 255), width=2)
    draw.line([(23, 23), (27, 27)], fill=(210, 40, 40, 255), width=2)
    draw.line([(23, 27), (27, 23)], fill=(210, 40, 40, 255), width=2)
    return image


PICTURES = [('icon.ico', icon)]
