"""The props client's table of the program folder: "PropBase\\PropNames.ini" names the props the test
servers hand out, and "PropBase\\<id>.gif" is each one's picture, 32 x 32, which the mail box's rows
and the compose window's attachment square show. "PropBase\\PropKinds.ini" gives the prop-information
component the kinds: 294 is a show prop (kind 14), whose use between two players plays its picture
"avatar\\property\\294.gif" in the target's seat."""

import math

from PIL import ImageDraw

import skinlib as s

SIZE = 32

# id: (name, drawing)
PROPS = {}


def prop(prop_id, name):
    def register(draw):
        PROPS[prop_id] = (name, draw)
        return draw
    return register


def tile(back):
    image = s.blank(SIZE, SIZE, s.WHITE)
    d = ImageDraw.Draw(image)
    d.rounded_rectangle([0, 0, SIZE - 1, SIZE - 1], radius=6, fill=back, outline=s.mix(back, (0, 0, 0), 0.35))
    return image, d


@prop(293, '玫瑰')
def rose():
    image, d = tile((255, 236, 240))
    d.line([(16, 16), (16, 29)], fill=(40, 130, 50), width=2)
    d.ellipse([20, 20, 27, 25], fill=(60, 160, 70))
    for k in range(5):
        a = 2 * math.pi * k / 5
        x, y = 16 + 5 * math.cos(a), 11 + 5 * math.sin(a)
        d.ellipse([x - 5, y - 5, x + 5, y + 5], fill=(215, 30, 60))
    d.ellipse([12, 7, 20, 15], fill=(170, 10, 40))
    return image


@prop(294, '香吻')
def kiss():
    image, d = tile((255, 240, 228))
    d.pieslice([5, 6, 27, 24], 180, 360, fill=(225, 40, 80))
    d.pieslice([5, 10, 27, 28], 0, 180, fill=(200, 20, 60))
    d.line([(6, 17), (26, 17)], fill=(130, 0, 30), width=2)
    return image


@prop(300, '鸡蛋')
def egg():
    image, d = tile((232, 244, 252))
    d.ellipse([8, 4, 24, 28], fill=(252, 246, 226), outline=(190, 170, 120))
    d.ellipse([11, 8, 15, 13], fill=s.WHITE)
    return image


@prop(301, '番茄')
def tomato():
    image, d = tile((236, 248, 236))
    d.ellipse([5, 8, 27, 28], fill=(225, 50, 35), outline=(150, 25, 15))
    d.polygon([(16, 5), (12, 11), (16, 9), (20, 11)], fill=(40, 140, 50))
    d.ellipse([10, 12, 14, 16], fill=(255, 160, 150))
    return image


def picture(prop_id):
    return lambda: [(PROPS[prop_id][1](), 1000)]


def prop_names_ini():
    lines = ['[Names]'] + ['%d=%s' % (prop_id, name) for prop_id, (name, _) in sorted(PROPS.items())]
    return '\r\n'.join(lines) + '\r\n'


# prop id: its kinds
KINDS = {294: [14]}


def prop_kinds_ini():
    lines = ['[Kinds]'] + ['%d=%s' % (prop_id, ','.join(map(str, kinds))) for prop_id, kinds in sorted(KINDS.items())]
    return '\r\n'.join(lines) + '\r\n'


ANIMATIONS = [('PropBase/%d.gif' % prop_id, picture(prop_id)) for prop_id in sorted(PROPS)]

FILES = [('PropBase/PropNames.ini', prop_names_ini), ('PropBase/PropKinds.ini', prop_kinds_ini)]
