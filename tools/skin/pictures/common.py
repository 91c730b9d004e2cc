"""Pictures several windows share: the progress strip of eight frames stacked, the banner of the
connecting window, and the skinned scroll bars' cells."""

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


# The scroll-bar kit's picture: square cells of SCROLL_SIDE pixels, one column per state (normal,
# pointer over it, pressed, disabled) and one row per part: arrows up, down, left, right; track
# vertical, horizontal; thumb vertical, horizontal; grip vertical, horizontal (key colour around
# the grip's lines). Tracks and thumbs are stretched between their quarter-cell ends.
SCROLL_SIDE = 16
SCROLL_STATES = (
    # plate's light edge, plate's dark edge, outline, mark
    ((168, 218, 246), (92, 170, 228), (50, 120, 185), s.WHITE),
    ((200, 234, 252), (128, 198, 244), (60, 140, 210), s.WHITE),
    ((70, 150, 214), (120, 190, 238), (30, 90, 160), (230, 244, 255)),
    ((222, 226, 230), (196, 200, 206), (160, 166, 172), (236, 238, 240)),
)
SCROLL_TRACKS = ((222, 240, 252), (222, 240, 252), (176, 214, 242), (236, 238, 240))


def scroll_plate(vertical, state, radius):
    """A raised plate filling the cell, shaded across the bar."""
    light, dark, outline, _ = SCROLL_STATES[state]
    side = SCROLL_SIDE
    cell = s.blank(side, side, SCROLL_TRACKS[state])
    plate = s.blank(side, side)
    draw = ImageDraw.Draw(plate)
    for i in range(side):
        colour = s.mix(light, dark, i / (side - 1))
        if vertical:
            draw.line([(i, 0), (i, side - 1)], fill=colour)
        else:
            draw.line([(0, i), (side - 1, i)], fill=colour)
    draw.rounded_rectangle([0, 0, side - 1, side - 1], radius=radius, outline=outline)
    cell.paste(plate, (0, 0), s.rounded_mask(side, side, radius))
    return cell


def scroll_arrow(direction, state):
    cell = scroll_plate(direction in ('up', 'down'), state, 3)
    mark = SCROLL_STATES[state][3]
    c = SCROLL_SIDE // 2
    points = {
        'up': [(c - 4, c + 2), (c + 3, c + 2), (c - 1, c - 2)],
        'down': [(c - 4, c - 2), (c + 3, c - 2), (c - 1, c + 2)],
        'left': [(c + 2, c - 4), (c + 2, c + 3), (c - 2, c - 1)],
        'right': [(c - 2, c - 4), (c - 2, c + 3), (c + 2, c - 1)],
    }[direction]
    ImageDraw.Draw(cell).polygon(points, fill=mark, outline=SCROLL_STATES[state][2])
    return cell


def scroll_track(vertical, state):
    side = SCROLL_SIDE
    cell = s.blank(side, side, SCROLL_TRACKS[state])
    edge = s.mix(SCROLL_TRACKS[state], SCROLL_STATES[state][2], 0.35)
    draw = ImageDraw.Draw(cell)
    if vertical:
        draw.line([(0, 0), (0, side - 1)], fill=edge)
        draw.line([(side - 1, 0), (side - 1, side - 1)], fill=edge)
    else:
        draw.line([(0, 0), (side - 1, 0)], fill=edge)
        draw.line([(0, side - 1), (side - 1, side - 1)], fill=edge)
    return cell


def scroll_grip(vertical, state):
    side = SCROLL_SIDE
    cell = s.blank(side, side)
    draw = ImageDraw.Draw(cell)
    mark = SCROLL_STATES[state][3]
    for offset in (-3, 0, 3):
        at = side // 2 + offset
        if vertical:
            draw.line([(4, at), (side - 5, at)], fill=mark)
        else:
            draw.line([(at, 4), (at, side - 5)], fill=mark)
    return cell


def scroll_bar():
    rows = [
        lambda st: scroll_arrow('up', st),
        lambda st: scroll_arrow('down', st),
        lambda st: scroll_arrow('left', st),
        lambda st: scroll_arrow('right', st),
        lambda st: scroll_track(True, st),
        lambda st: scroll_track(False, st),
        lambda st: scroll_plate(True, st, 4),
        lambda st: scroll_plate(False, st, 4),
        lambda st: scroll_grip(True, st),
        lambda st: scroll_grip(False, st),
    ]
    return s.strip([s.strip([row(state) for state in range(len(SCROLL_STATES))]) for row in rows],
                   horizontal=False)


PICTURES = [
    ('Common/SCROLL_BAR.bmp', scroll_bar),
    ('Common/PROGRESS_BAR.bmp', progress_bar),
    ('Common/BG_ENTER_TITLE.bmp', enter_title),
]
