"""The log-on window's advertising of the demo, served by page_server.py: the two banner pictures a
log-on downloads (the log-on window's and the game entry's, 334 x 52 BMP files) and the [AdLogon]
page the log-on window shows over its banner. Drawn in the skin's colours; the page shows the
banner picture and marks the place where the real service would advertise.
"""

import html
import io

LOGON_AD = '/CorvaneRes/LogonAd.htm'
LOGON_BANNER = '/CorvaneRes/LogonTitleV1.bmp'
ENTER_BANNER = '/CorvaneRes/EnterTitleV1.bmp'
SIZE = (334, 52)
FONT_FILE = '/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc'

# Each picture: its top and bottom colour and its two lines.
PICTURES = {
    LOGON_BANNER: ((16, 109, 169), (92, 190, 240), '游戏大厅演示', '登录后即可进入井字棋房间'),
    ENTER_BANNER: ((6, 65, 109), (59, 175, 233), '进入游戏', '演示房间里有一个陪玩的机器人'),
}


def picture(top, bottom, title, line):
    """A 24-bit BMP of the banner: a vertical gradient with its two lines, when Pillow is there;
    the gradient alone otherwise."""
    width, height = SIZE
    try:
        from PIL import Image, ImageDraw, ImageFont
    except ImportError:
        rows = []
        for y in range(height - 1, -1, -1):  # bottom-up, as BMP stores them
            t = y / (height - 1)
            blue, green, red = (round(top[i] + (bottom[i] - top[i]) * t) for i in (2, 1, 0))
            rows.append(bytes((blue, green, red)) * width + b'\0' * ((4 - width * 3 % 4) % 4))
        pixels = b''.join(rows)
        header = b'BM' + (54 + len(pixels)).to_bytes(4, 'little') + b'\0\0\0\0' + (54).to_bytes(4, 'little')
        info = ((40).to_bytes(4, 'little') + width.to_bytes(4, 'little') + height.to_bytes(4, 'little') +
                (1).to_bytes(2, 'little') + (24).to_bytes(2, 'little') + b'\0' * 24)
        return header + info + pixels
    image = Image.new('RGB', SIZE)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        t = y / (height - 1)
        draw.line([(0, y), (width, y)], fill=tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(3)))
    try:
        big, small = ImageFont.truetype(FONT_FILE, 18), ImageFont.truetype(FONT_FILE, 12)
    except OSError:
        big = small = ImageFont.load_default()
    draw.text((14, 6), title, font=big, fill=(255, 255, 255))
    draw.text((16, 31), line, font=small, fill=(255, 252, 0))
    out = io.BytesIO()
    image.save(out, 'BMP')
    return out.getvalue()


def ad_page():
    width, height = SIZE
    return ('<html><head><meta charset="utf-8"><title>登录广告</title><style>'
            'body{margin:0;overflow:hidden;background:#106da9;font:12px "WenQuanYi Zen Hei",sans-serif}'
            '.ad{position:relative;width:%dpx;height:%dpx}'
            '.ad span{position:absolute;right:8px;top:6px;color:#cfe1e9;font-size:11px}'
            '</style></head><body scroll="no"><div class="ad"><img src="%s" width="%d" height="%d" alt="">'
            '<span>%s</span></div></body></html>'
            % (width, height, html.escape(LOGON_BANNER), width, height,
               html.escape('演示广告位'))).encode('utf-8')


def render(path):
    """(content type, bytes) of a banner path, or None for another path."""
    if path == LOGON_AD:
        return 'text/html; charset=utf-8', ad_page()
    if path in PICTURES:
        return 'image/bmp', picture(*PICTURES[path])
    return None
