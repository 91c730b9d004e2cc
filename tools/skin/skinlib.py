"""Drawing helpers shared by the picture modules: the skin's colours, the key colour, fonts,
gradients, rounded shapes and the frame strips that the skinned controls cut their states from."""

from PIL import Image, ImageDraw, ImageFont

KEY = (255, 0, 255)          # the colour left out of shaped windows and buttons
SKY = (142, 210, 242)        # the log-on window's body, also its static controls' brush
DEEP = (0, 122, 185)
MID = (59, 175, 233)
PALE = (156, 222, 246)
INK = (20, 40, 60)
WHITE = (255, 255, 255)

FONT_FILE = '/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc'


def font(size):
    try:
        return ImageFont.truetype(FONT_FILE, size)
    except OSError:
        return ImageFont.load_default()


def blank(width, height, colour=KEY):
    return Image.new('RGB', (width, height), colour)


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def vertical_gradient(image, box, top, bottom):
    draw = ImageDraw.Draw(image)
    x0, y0, x1, y1 = box
    span = max(1, y1 - y0 - 1)
    for y in range(y0, y1):
        draw.line([(x0, y), (x1 - 1, y)], fill=mix(top, bottom, (y - y0) / span))


def rounded_mask(width, height, radius):
    mask = Image.new('L', (width, height), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, width - 1, height - 1], radius=radius, fill=255)
    return mask


def shape(image, radius, outside=KEY):
    """Puts the key colour outside a rounded rectangle, hard-edged, so a region can be cut."""
    mask = rounded_mask(image.width, image.height, radius)
    out = Image.new('RGB', image.size, outside)
    out.paste(image, (0, 0), mask)
    return out


def centred_text(draw, box, text, size, fill):
    face = font(size)
    x0, y0, x1, y1 = box
    left, top, right, bottom = draw.textbbox((0, 0), text, font=face)
    x = x0 + (x1 - x0 - (right - left)) // 2 - left
    y = y0 + (y1 - y0 - (bottom - top)) // 2 - top
    draw.text((x, y), text, font=face, fill=fill)


def face_button(width, height, caption, top, bottom, text=WHITE, size=12, radius=4, outside=KEY):
    """One button face: a rounded, shaded plate with its caption; `outside` fills the corners (the
    key colour for shaped buttons, the window's colour for image buttons drawn whole)."""
    image = blank(width, height, outside)
    plate = blank(width, height)
    vertical_gradient(plate, (0, 0, width, height), top, bottom)
    draw = ImageDraw.Draw(plate)
    draw.rounded_rectangle([0, 0, width - 1, height - 1], radius=radius, outline=mix(bottom, (0, 0, 0), 0.3))
    if caption:
        centred_text(draw, (0, 0, width, height), caption, size, text)
    image.paste(plate, (0, 0), rounded_mask(width, height, radius))
    return image


def strip(frames, horizontal=True):
    """Frames side by side (or stacked) in one picture."""
    width = sum(f.width for f in frames) if horizontal else max(f.width for f in frames)
    height = max(f.height for f in frames) if horizontal else sum(f.height for f in frames)
    out = blank(width, height)
    at = 0
    for frame in frames:
        out.paste(frame, (at, 0) if horizontal else (0, at))
        at += frame.width if horizontal else frame.height
    return out


def button_states(width, height, caption, colours=((92, 190, 240), (20, 120, 200)), outside=SKY, **kw):
    """The four state pictures of an image button: normal, pointer over it, pressed, disabled.
    Image buttons are drawn whole, so their corners take the colour of what lies under them."""
    kw['outside'] = outside
    top, bottom = colours
    normal = face_button(width, height, caption, top, bottom, **kw)
    hot = face_button(width, height, caption, mix(top, WHITE, 0.3), mix(bottom, WHITE, 0.2), **kw)
    pressed = face_button(width, height, caption, bottom, top, **kw)
    disabled = face_button(width, height, caption, (200, 205, 210), (160, 165, 170), text=(230, 230, 230), **kw)
    return strip([normal, hot, pressed, disabled])
