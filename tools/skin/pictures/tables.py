"""The table view's pictures and layouts: "GTable/GameTable.INI" with the layouts of the tables of
2 to 6 chairs ([TABLE2] .. [TABLE6], [COLOR_RES]) and the pictures it names, and "GameTable.INI"
in the skin folder with the begin images of playing tables ([BEGIN_IMAGE]).

Every table is SIZE x SIZE: a round cloth in the middle, the chairs evenly round it (the first at
the top) and clear of the cloth, each chair's name on its outer side (above the chairs of the upper
half, below the others), the ready mark beside a chair on the side away from the middle line, the
begin image in the cloth's upper part, the table number under it and the lock to its right: nothing
of the layout overlaps another part."""

import math

from PIL import ImageDraw

import skinlib as s

SIZE = 200
CENTRE = SIZE // 2
CHAIR_RADIUS = 66
CHAIR_HALF = 17
CLOTH = 36
NAME_WIDTH, NAME_HEIGHT = 62, 16
BEGIN = 32  # the begin image's size
MARK = 16   # the ready mark's size
BEGIN_CENTRE = (CENTRE, CENTRE - 8)
INDEX = (CENTRE - 30, CENTRE + 10, CENTRE + 30, CENTRE + 26)
LOCK_POINT = (CENTRE + 18, CENTRE - 17)

BACKGROUND = (36, 96, 140)
CHAIR_BACK = (24, 70, 110)
TABLE_TEXT = (255, 255, 255)
TEAL = (0, 128, 128)

KINDS = {
    '': ((40, 140, 70), (120, 70, 30)),                 # ordinary tables: green cloth, wooden rim
    'GOLD': ((200, 160, 40), (140, 90, 20)),
    'BLESSING': ((200, 80, 110), (120, 40, 60)),
    'MATCH': ((70, 90, 180), (40, 50, 110)),
}


def chair_centres(chairs):
    centres = []
    for i in range(chairs):
        angle = 2 * math.pi * i / chairs - math.pi / 2
        centres.append((round(CENTRE + CHAIR_RADIUS * math.cos(angle)),
                        round(CENTRE + CHAIR_RADIUS * math.sin(angle))))
    return centres


def chair_rect(centre):
    x, y = centre
    return (x - CHAIR_HALF, y - CHAIR_HALF, x + CHAIR_HALF, y + CHAIR_HALF)


def name_rect(centre):
    """Centred on a chair of the middle column, else at the image's outer edge of its side."""
    x, y = centre
    top = y - CHAIR_HALF - NAME_HEIGHT if y < CENTRE else y + CHAIR_HALF + 1
    left = x - NAME_WIDTH // 2 if x == CENTRE else 0 if x < CENTRE else SIZE - NAME_WIDTH
    return (left, top, left + NAME_WIDTH, top + NAME_HEIGHT)


def agree_point(centre):
    l, t, r, b = chair_rect(centre)
    return (l - MARK - 1, t) if centre[0] < CENTRE else (r + 1, t)


def table(chairs, kind=''):
    cloth, rim = KINDS[kind]
    image = s.blank(SIZE, SIZE, BACKGROUND)
    # One flat colour, the view's background (its top-left pixel), so that the grid is seamless.
    draw = ImageDraw.Draw(image)
    draw.ellipse([CENTRE - CLOTH - 5, CENTRE - CLOTH - 5, CENTRE + CLOTH + 5, CENTRE + CLOTH + 5], fill=rim)
    draw.ellipse([CENTRE - CLOTH, CENTRE - CLOTH, CENTRE + CLOTH, CENTRE + CLOTH], fill=cloth)
    draw.ellipse([CENTRE - CLOTH + 6, CENTRE - CLOTH + 6, CENTRE + CLOTH - 6, CENTRE + CLOTH - 6],
                 outline=s.mix(cloth, s.WHITE, 0.25))
    for centre in chair_centres(chairs):
        l, t, r, b = chair_rect(centre)
        draw.rounded_rectangle([l - 2, t - 2, r + 1, b + 1], radius=6, fill=(90, 150, 200),
                               outline=(20, 50, 80))
    return image


def ready_mark():
    image = s.blank(16, 16)
    draw = ImageDraw.Draw(image)
    draw.ellipse([0, 0, 15, 15], fill=(30, 170, 60), outline=(10, 90, 30))
    draw.line([(4, 8), (7, 11), (12, 4)], fill=s.WHITE, width=2)
    return image


def lock():
    image = s.blank(16, 18, (230, 190, 60))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, 15, 17], fill=(60, 60, 60))
    draw.arc([3, 1, 12, 12], 180, 360, fill=(200, 200, 200), width=2)
    draw.rectangle([1, 7, 14, 16], fill=(230, 190, 60), outline=(120, 90, 20))
    draw.rectangle([7, 10, 8, 13], fill=(80, 60, 10))
    return image


def begin_image():
    image = s.blank(BEGIN, BEGIN, TEAL)
    draw = ImageDraw.Draw(image)
    draw.ellipse([1, 1, BEGIN - 2, BEGIN - 2], fill=(220, 60, 40), outline=(120, 20, 10))
    s.centred_text(draw, (1, 1, BEGIN - 1, BEGIN - 1), '游戏中', 9, s.WHITE)
    return image


def point(x, y):
    return '%d,%d' % (x, y)


def rect(box):
    return '%d,%d,%d,%d' % box


def layout_ini():
    lines = []
    for chairs in range(2, 7):
        lines.append('[TABLE%d]' % chairs)
        lines.append('Point_Lock=' + point(*LOCK_POINT))
        lines.append('Point_Begin=' + point(*BEGIN_CENTRE))
        lines.append('Rect_Index=' + rect(INDEX))
        for i, centre in enumerate(chair_centres(chairs)):
            l, t, r, b = chair_rect(centre)
            lines.append('Point_Agree%d=%s' % (i, point(*agree_point(centre))))
            lines.append('Rect_Name%d=%s' % (i, rect(name_rect(centre))))
            lines.append('Rect_Chair%d=%s' % (i, rect((l, t, r, b))))
            lines.append('Styte_Name%d=34' % i)
        lines.append('ImageTable=TABLE_%d.bmp' % chairs)
        lines.append('ImageAgree=AGREE.bmp')
        lines.append('ImageLock=LOCK.bmp')
        lines.append('ImageTableGold=TABLE_%d_GOLD.bmp' % chairs)
        lines.append('ImageTableBlessing=TABLE_%d_BLESSING.bmp' % chairs)
        lines.append('ImageTableMatch=TABLE_%d_MATCH.bmp' % chairs)
        lines.append('')
    lines.append('[COLOR_RES]')
    lines.append('Table_Color=RGB(%d,%d,%d)' % TABLE_TEXT)
    lines.append('Table_RoundBG_Color=RGB(%d,%d,%d)' % CHAIR_BACK)
    return '\r\n'.join(lines) + '\r\n'


def begin_ini():
    # The sample game (kind 11) has its own begin image; every other kind falls back to
    # BEGIN_ID_<kind>.bmp, then to the program's picture.
    return '[BEGIN_IMAGE]\r\nGameID11=GTable\\BEGIN.bmp\r\n'


PICTURES = [('GTable/AGREE.bmp', ready_mark), ('GTable/LOCK.bmp', lock), ('GTable/BEGIN.bmp', begin_image)]
for _chairs in range(2, 7):
    PICTURES.append(('GTable/TABLE_%d.bmp' % _chairs, lambda c=_chairs: table(c)))
    for _kind in ('GOLD', 'BLESSING', 'MATCH'):
        PICTURES.append(('GTable/TABLE_%d_%s.bmp' % (_chairs, _kind), lambda c=_chairs, k=_kind: table(c, k)))

FILES = [('GTable/GameTable.INI', layout_ini), ('GameTable.INI', begin_ini)]
