"""The function-button strip under the panel: its background, the three shaped buttons it shows and
the image buttons (four states side by side) it keeps hidden until a game wants them."""

import skinlib as s
from frame_pictures import frame_look as f

HEIGHT = 34
BUTTON = (44, 22)


def background():
    image = s.blank(200, HEIGHT)
    s.vertical_gradient(image, (0, 0, 200, HEIGHT), (214, 236, 252), (168, 210, 240))
    return image


def shaped(caption, top=(96, 178, 236), bottom=(30, 110, 184)):
    return lambda: f.title_button(BUTTON[0], BUTTON[1], f.text_glyph(caption), top=top, bottom=bottom)


def image(caption):
    return lambda: f.image_button(30, 20, caption, outside=(190, 222, 244), size=11)


PICTURES = [
    ('功能窗口背景.bmp', background),
    ('功能窗口设置.bmp', shaped('设置')),
    ('退出按钮.bmp', shaped('退出', (236, 140, 110), (190, 60, 40))),
    ('网管按钮.bmp', shaped('网管')),
] + [(name + '.bmp', image(caption)) for name, caption in [
    ('功能窗口返回大厅', '大厅'), ('功能窗口视频', '视频'), ('会员按钮', '会员'), ('功能窗口邀请玩家', '邀请'),
    ('功能窗口旁观', '旁观'), ('功能窗口拍照', '截图'), ('功能窗口声音打开', '声音'), ('功能窗口声音关闭', '静音'),
    ('功能窗口显示用户进出打开', '进出'), ('功能窗口显示用户进出关闭', '不显'), ('道具按钮', '道具'),
    ('功能窗口金币', '金币'), ('功能窗口论坛', '论坛'),
]]
