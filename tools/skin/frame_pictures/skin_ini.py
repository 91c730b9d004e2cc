"""The frame skin's settings file: sizes, offsets and colours of section [skin], integers only
(colours as 0x00BBGGRR in decimal), matched to the pictures of this folder."""

from frame_pictures import frame_look as f


def colour(rgb):
    r, g, b = rgb
    return r | g << 8 | b << 16


VALUES = [
    ('BorderColor', colour(f.BORDER)),
    ('LeftBorder', 4),
    ('RightBorder', 4),
    ('SplitterWidth', 10),
    ('TitleTextColor', colour((255, 255, 255))),
    ('TitleNormalButtonCX', 40), ('TitleNormalButtonCY', 18),
    ('TitleMaxButtonCX', 22), ('TitleMaxButtonCY', 18),
    ('TitleMinButtonCX', 22), ('TitleMinButtonCY', 18),
    ('TitleCloseButtonCX', 26), ('TitleCloseButtonCY', 18),
    ('AvatarDialogHeight', 120),
    # The card's seven labels (19 high) in one column right of the avatar's box, 17 apart, so
    # that none covers another's text and the last ends at the card's bottom.
    ('AvatarUserNameX', 60), ('AvatarUserNameY', 0),
    ('AvatarUserIDX', 60), ('AvatarUserIDY', 17),
    ('AvatarScoreX', 60), ('AvatarScoreY', 34),
    ('AvatarGloryScoreX', 60), ('AvatarGloryScoreY', 51),
    ('AvatarLevelX', 60), ('AvatarLevelY', 68),
    ('AvatarMemberX', 60), ('AvatarMemberY', 85),
    ('AvatarMaximX', 60), ('AvatarMaximY', 101),
    ('UserListHeaderTextColor', colour((20, 60, 110))),
    ('UserListBackColor', colour((246, 251, 255))),
    ('UserListTextColor', colour((20, 40, 60))),
    ('FuncAreaHeight', 34),
    ('FuncButtonCX', 44), ('FuncButtonCY', 22),
    ('PropertyFrameWidth', 4),
    # Dark: the chat lines come in the panel's light colours (white text, pale blue lines and
    # system messages, orange names and notices, grey looker-on lists).
    ('ChatViewBackColor', colour((26, 46, 72))),
]


def skin_ini():
    return '[skin]\n' + ''.join('%s=%d\n' % pair for pair in VALUES)


PICTURES = []
FILES = [('skin.ini', skin_ini)]
