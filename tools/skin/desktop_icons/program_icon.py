"""The lobby's icon for the desktop's menu, at the sizes icon themes keep: the picture the lobby
draws for its windows and its tray (a blue disc with a white "V", lobby/app/LobbyResources.cpp),
drawn at four times the size and scaled down, so that every size is smooth."""

from PIL import Image, ImageDraw

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
BLUE = (0x1E, 0x64, 0xC8, 255)
WHITE = (255, 255, 255, 255)


def program_icon(size):
    """The icon `size` pixels square: its geometry is the 32-pixel one's, scaled."""
    big = size * 4
    k = big / 32.0
    image = Image.new('RGBA', (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.ellipse([(16 - 15.5) * k, (16 - 15.5) * k, (16 + 15.5) * k, (16 + 15.5) * k], fill=BLUE)
    # The two strokes of the V, from the top corners (y 7) to the bottom middle (y 25).
    width = max(1, round(4.4 * k))
    for top_x in (8, 24):
        draw.line([(top_x * k, 7 * k), (16 * k, 25 * k)], fill=WHITE, width=width)
    return image.resize((size, size), Image.LANCZOS)


def picture(size):
    return lambda: program_icon(size)


PICTURES = [('%dx%d/apps/zebulo.png' % (size, size), picture(size)) for size in SIZES]
