"""The control bar at the top of the main window (its backgrounds, user area and button row), the
navigation bar's tabs and function buttons, and the mission tip."""

from PIL import ImageDraw

import skinlib as s

BAR_HEIGHT = 64
NAV = (140, 209, 244)  # the navigation bar's own background
# The navigation bar's seat and options buttons keep their controls' sizes (33 x 14 and 8 x 14
# dialog units): the pictures are drawn that size.
NAV_BUTTON_WIDTH = 50
NAV_ARROW_WIDTH = 12


def bar_left():
    image = s.blank(280, BAR_HEIGHT)
    s.vertical_gradient(image, (0, 0, 280, BAR_HEIGHT), (30, 140, 210), (0, 90, 160))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([8, 6, 45, 43], radius=4, outline=s.PALE)  # the avatar's frame
    draw.rounded_rectangle([52, 46, 174, 60], radius=3, fill=(0, 60, 110), outline=s.PALE)  # growth bar well
    # The flat field under the "ID:" label and the user id: those controls fill their faces with
    # the colour the bar picks inside it, so they sit on it seamlessly.
    draw.rounded_rectangle([56, 26, 172, 43], radius=3, fill=(10, 100, 170))
    return image


def bar_mid():
    image = s.blank(16, BAR_HEIGHT)
    s.vertical_gradient(image, (0, 0, 16, BAR_HEIGHT), (30, 140, 210), (0, 90, 160))
    return image


def grow_bar():
    image = s.blank(120, 12)
    s.vertical_gradient(image, (0, 0, 120, 12), (255, 220, 80), (240, 150, 20))
    return image


def member_logo():
    image = s.blank(16, 16)
    ImageDraw.Draw(image).ellipse([1, 1, 14, 14], fill=(255, 200, 40), outline=(200, 120, 0))
    return image


def mission_npc():
    """A figure holding a scroll, magenta around it."""
    image = s.blank(70, 64)
    draw = ImageDraw.Draw(image)
    draw.ellipse([22, 4, 46, 28], fill=(255, 220, 180), outline=(120, 70, 30))   # head
    draw.rectangle([18, 28, 50, 58], fill=(220, 60, 40), outline=(120, 20, 10))   # body
    draw.rectangle([40, 34, 66, 50], fill=(250, 240, 200), outline=(150, 110, 50))  # scroll
    s.centred_text(draw, (40, 34, 66, 50), '任务', 10, (150, 40, 20))
    return image


def bar_buttons(caption, width=38, height=40):
    """A button of the bar's row; narrow enough that the row leaves the room page's quit button
    its place right of the mission figure on a screen 1024 pixels wide."""
    return s.button_states(width, height, caption, colours=((80, 180, 240), (10, 100, 180)), outside=(20, 120, 190))


def small_button(caption):
    return s.button_states(40, 18, caption, colours=((255, 190, 60), (230, 120, 10)), outside=(20, 120, 190))


def nav_tab(active, lobby=False):
    """A region button of the navigation bar: a rounded tab, magenta outside, as high as the bar,
    so that it stands on the page below (which opens its frame under the active one)."""
    width, height = (60, 22) if lobby else (88, 22)
    top, bottom = ((255, 255, 255), (205, 235, 250)) if active else ((120, 196, 238), (70, 160, 220))
    image = s.face_button(width, height, '游戏大厅' if lobby else '', top, bottom,
                          text=(0, 60, 120) if active else s.WHITE, radius=5)
    # Only the top corners are round: the tab stands on the page below.
    ImageDraw.Draw(image).rectangle([0, height - 5, width - 1, height - 1], fill=top if active else bottom)
    return image


def nav_button(caption, width):
    return s.button_states(width, 21, caption, colours=((100, 190, 240), (30, 130, 200)), outside=NAV)


def nav_arrow():
    """The drop-down arrow beside the seat and options buttons, as wide as its control (12 x 21):
    a small white triangle on each state."""
    image = nav_button('', NAV_ARROW_WIDTH)
    draw = ImageDraw.Draw(image)
    for state in range(4):
        left = state * NAV_ARROW_WIDTH
        draw.polygon([(left + 3, 9), (left + 8, 9), (left + 5, 13)], fill=s.WHITE)
    return image


def nav_more():
    return s.button_states(14, 14, '»', colours=((100, 190, 240), (30, 130, 200)), outside=NAV, size=10)


def mission_background():
    """The tip's shaped plate: a rounded parchment with a title band, magenta outside."""
    width, height = 204, 160
    plate = s.blank(width, height, (250, 240, 205))
    draw = ImageDraw.Draw(plate)
    s.vertical_gradient(plate, (0, 0, width, 36), (240, 150, 40), (210, 100, 20))
    s.centred_text(draw, (0, 0, width, 36), '今日任务', 16, s.WHITE)
    draw.rounded_rectangle([0, 0, width - 1, height - 1], radius=14, outline=(160, 100, 30), width=2)
    return s.shape(plate, 14)


def mission_button(caption):
    return s.button_states(60, 22, caption, colours=((250, 170, 60), (220, 110, 20)), outside=(250, 240, 205))


PICTURES = [
    ('Orbel/BG_CONTROL_BAR_LEFT.BMP', bar_left),
    ('Orbel/BG_CONTROL_BAR_MID.BMP', bar_mid),
    ('Orbel/BG_GROW_BAR.bmp', grow_bar),
    ('Orbel/MEMBER_LOGO.bmp', member_logo),
    ('Orbel/MISSION_NPC.bmp', mission_npc),
    ('Orbel/BTN_CONTROL_BAR_MYINFO.BMP', lambda: s.button_states(12, 12, '', outside=(20, 120, 190))),
    ('Orbel/BTN_CONTROL_BAR_QUIT_CORVANE.BMP', lambda: bar_buttons('退出')),
    ('Orbel/BTN_CONTROL_BAR_WEB_ITEM1.BMP', lambda: bar_buttons('首页')),
    ('Orbel/BTN_CONTROL_BAR_WEB_ITEM2.BMP', lambda: bar_buttons('充值')),
    ('Orbel/BTN_CONTROL_BAR_WEB_ITEM3.BMP', lambda: bar_buttons('商城')),
    ('Orbel/BTN_CONTROL_BAR_WEB_ITEM4.BMP', lambda: bar_buttons('论坛')),
    ('Orbel/BTN_CONTROL_BAR_WEB_ITEM5.BMP', lambda: bar_buttons('客服')),
    ('Orbel/BTN_CONTROL_BAR_CHANGE_USER.BMP', lambda: bar_buttons('切换')),
    ('Orbel/BTN_CONTROL_BAR_PROP.BMP', lambda: bar_buttons('道具')),
    ('Orbel/BTN_CONTROL_BAR_MSG.BMP', lambda: small_button('消息')),
    ('Orbel/BTN_SMALL_PAY.BMP', lambda: small_button('充值')),
    ('Orbel/BTN_SMALL_PROP.BMP', lambda: small_button('道具')),
    ('Orbel/BTN_NAVIGATE_CORVANE.BMP', lambda: nav_tab(False, lobby=True)),
    ('Orbel/BTN_NAVIGATE_CORVANE_ACTIVE.BMP', lambda: nav_tab(True, lobby=True)),
    ('Orbel/BTN_NAVIGATE_GAME.BMP', lambda: nav_tab(False)),
    ('Orbel/BTN_NAVIGATE_GAME_ACTIVE.BMP', lambda: nav_tab(True)),
    ('Orbel/BTN_NAVIGATE_AUTOSIT.BMP', lambda: nav_button('坐下', NAV_BUTTON_WIDTH)),
    ('Orbel/BTN_NAVIGATE_AUTOSIT_SET.BMP', nav_arrow),
    ('Orbel/BTN_NAVIGATE_CALL.BMP', lambda: nav_button('设置', NAV_BUTTON_WIDTH)),
    ('Orbel/BTN_NAVIGATE_MORE_GAME.BMP', nav_more),
    ('Orbel/BG_GET_MISSION.BMP', mission_background),
    ('Orbel/BTN_MISSION_REV.bmp', lambda: mission_button('接受')),
    ('Orbel/BTN_MISSION_BACK.bmp', lambda: mission_button('关闭')),
]
