"""Pictures several windows share: the progress strip of eight frames stacked, and the banner of
the connecting window."""

from PIL import ImageDraw

import skinlib as s

STRIP_WIDTH, FRAME_HEIGHT, FRAMES = 294, 6, 8


def progress_bar():
    frames = []
    for n in range(FRAMES):
        frame = s.blank(STRIP_WIDTH, FRAME_HEIGHT)
        draw = ImageDraw.Draw(frame)
        draw.rectangle([0, 1, STRIP_WIDTH - 1, FRAME_HEIGHT - 2], fill=(210, 236, 250))
        # A run of blocks moving one step to the right per frame.
        for block in range(0, STRIP_WIDTH, 48):
            x = block + n * 6
            draw.rectangle([x, 1, min(x + 17, STRIP_WIDTH - 1), FRAME_HEIGHT - 2], fill=s.MID)
        frames.append(frame)
    return s.strip(frames, horizontal=False)


def enter_title():
    image = s.blank(308, 47)
    s.vertical_gradient(image, (0, 0, 308, 47), (60, 170, 235), s.DEEP)
    draw = ImageDraw.Draw(image)
    s.centred_text(draw, (0, 0, 308, 47), 'Vantorio 游戏大厅', 18, s.WHITE)
    return image


PICTURES = [
    ('Common/PROGRESS_BAR.bmp', progress_bar),
    ('Common/BG_ENTER_TITLE.bmp', enter_title),
]
