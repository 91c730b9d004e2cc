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
    ('AvatarUserNameX', 96), ('AvatarUserNameY', 12),
    ('AvatarUserIDX', 96), ('AvatarUserIDY', 30),
    ('AvatarScoreX', 96), ('AvatarScoreY', 48),
    ('AvatarGloryScoreX', 96), ('AvatarGloryScoreY', 66),
    ('AvatarLevelX', 96), ('AvatarLevelY', 84),
    ('AvatarMemberX', 12), ('AvatarMemberY', 100),
    ('AvatarMaximX', 96), ('AvatarMaximY', 102),
    ('UserListHeaderTextColor', colour((20, 60, 110))),
    ('UserListBackColor', colour((246, 251, 255))),
    ('UserListTextColor', colour((20, 40, 60))),
    ('FuncAreaHeight', 34),
    ('FuncButtonCX', 44), ('FuncButtonCY', 22),
    ('PropertyFrameWidth', 4),
    ('ChatViewBackColor', colour((255, 255, 255))),
]


def skin_ini():
    return '[skin]\n' + ''.join('%s=%d\n' % pair for pair in VALUES)


PICTURES = []
FILES = [('skin.ini', skin_ini)]
