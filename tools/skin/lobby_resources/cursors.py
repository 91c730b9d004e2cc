"""The lobby's pointing hand (cursor 209): black outline, white hand, the tip of the raised
finger at (5, 1), which is where the click lands."""

from PIL import Image

HOT_SPOT = (5, 1)

HAND = [
    '    ##          ',
    '   #..#         ',
    '   #..#         ',
    '   #..#         ',
    '   #..###       ',
    '   #..#..###    ',
    '   #..#..#..##  ',
    '## #..#..#..#.# ',
    '#..#........#.# ',
    '#...#.........# ',
    ' #............# ',
    '  #...........# ',
    '  #..........#  ',
    '   #.........#  ',
    '    #.......#   ',
    '    #########   ',
]


def hand():
    image = Image.new('RGBA', (32, 32), (0, 0, 0, 0))
    for y, row in enumerate(HAND):
        for x, c in enumerate(row):
            if c != ' ':
                image.putpixel((x, y), (0, 0, 0, 255) if c == '#' else (255, 255, 255, 255))
    image.info['hotspot'] = HOT_SPOT
    return image


PICTURES = [('209.cur', hand)]
