"""The table view's pictures and layouts: "GTable/GameTable.INI" with the layouts of the tables of
2 to 6 chairs ([TABLE2] .. [TABLE6], [COLOR_RES]) and the pictures it names, and "GameTable.INI"
in the skin folder with the begin images of playing tables ([BEGIN_IMAGE]).

Every table is SIZE x SIZE: a round cloth in the middle, the chairs evenly round it (the first at
the top), each chair's name under it, the table number in the middle, the ready mark at a chair's
top-right corner and the lock under the number."""

import math

from PIL import ImageDraw

import skinlib as s

SIZE = 200
CENTRE = SIZE // 2
CHAIR_RADIUS = 58
CHAIR_HALF = 17
CLOTH = 36
NAME_WIDTH, NAME_HEIGHT = 72, 16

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
    x, y = centre
    top = y + CHAIR_HALF + 1
    return (x - NAME_WIDTH // 2, top, x + NAME_WIDTH // 2, top + NAME_HEIGHT)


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
    image = s.blank(40, 40, TEAL)
    draw = ImageDraw.Draw(image)
    draw.ellipse([2, 2, 37, 37], fill=(220, 60, 40), outline=(120, 20, 10))
    s.centred_text(draw, (2, 2, 38, 38), '游戏中', 10, s.WHITE)
    return image


def point(x, y):
    return '%d,%d' % (x, y)


def rect(box):
    return '%d,%d,%d,%d' % box


def layout_ini():
    lines = []
    for chairs in range(2, 7):
        lines.append('[TABLE%d]' % chairs)
        lines.append('Point_Lock=' + point(CENTRE - 8, CENTRE + 10))
        lines.append('Point_Begin=' + point(CENTRE, CENTRE))
        lines.append('Rect_Index=' + rect((CENTRE - 30, CENTRE - 8, CENTRE + 30, CENTRE + 8)))
        for i, centre in enumerate(chair_centres(chairs)):
            l, t, r, b = chair_rect(centre)
            lines.append('Point_Agree%d=%s' % (i, point(r - 6, t - 8)))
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
