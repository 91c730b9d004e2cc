"""The pictures of the marked players' and the instant-messaging windows: the dialogs' close
button (four states), the friend window's side handle, whose left half shows at the window's
left edge (the key colour around it stays transparent), and the captionless push-button face of
the manager, the entry dialog and the friend request (the buttons write their own captions; the
corners take the skinned dialogs' body colour)."""

from PIL import ImageDraw

import skinlib as s


def close_button():
    frames = []
    for back, cross in ((s.MID, s.WHITE), ((120, 200, 245), s.WHITE), ((200, 60, 60), s.WHITE),
                        ((170, 190, 205), (225, 230, 235))):
        frame = s.blank(18, 18)
        draw = ImageDraw.Draw(frame)
        draw.rounded_rectangle([0, 0, 17, 17], radius=4, fill=back, outline=s.DEEP)
        draw.line([(5, 5), (12, 12)], fill=cross, width=2)
        draw.line([(5, 12), (12, 5)], fill=cross, width=2)
        frames.append(frame)
    return s.strip(frames)


def friend_hide():
    # A tab of 12 x 64 pixels drawn twice side by side: the window shows the left one.
    image = s.blank(24, 64)
    draw = ImageDraw.Draw(image)
    for left in (0, 12):
        draw.rounded_rectangle([left, 0, left + 11, 63], radius=5, fill=s.DEEP, outline=s.WHITE)
        draw.polygon([(left + 8, 24), (left + 3, 32), (left + 8, 40)], fill=s.WHITE)
    return image


DIALOG_BODY = (207, 225, 233)  # the skinned dialogs' background colour


def dialog_button():
    return s.button_states(70, 21, '', outside=DIALOG_BODY)


PICTURES = [
    ('Common/BTN_DIALOG.BMP', dialog_button),
    ('Common/BTN_DLG_CLOSE.BMP', close_button),
    ('Common/BG_FRIEND_HIDE.BMP', friend_hide),
]
