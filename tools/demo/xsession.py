"""A private X server for driving the real programs as a person would: Xvfb on a display number
the server picks itself, xdotool for the mouse and the keys, window snapshots, and the share of
pixels two snapshots differ in. Used by the demo's road test and by the README pictures."""

import os
import re
import shutil
import subprocess
import tempfile
import time

SCREEN = '1280x800x24'
# The face of the programs' pop-up menus.
MENU_FACE = (212, 208, 200)


class XSession:
    def __init__(self, screen=SCREEN):
        self.screen = screen
        self.display = None
        self._server = None

    @staticmethod
    def available():
        return all(shutil.which(tool) for tool in ('Xvfb', 'xdotool', 'import'))

    def __enter__(self):
        read, write = os.pipe()
        self._server = subprocess.Popen(['Xvfb', '-displayfd', str(write), '-screen', '0', self.screen,
                                         '-nolisten', 'tcp'], pass_fds=(write,),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number.isdigit():
            self.__exit__()
            raise RuntimeError('Xvfb did not start')
        self.display = ':' + number
        return self

    def __exit__(self, *exc):
        if self._server is not None:
            self._server.terminate()
            self._server.wait(10)
            self._server = None

    def environment(self, **extra):
        env = dict(os.environ, DISPLAY=self.display)
        env.pop('PLATFORM_DISPLAY', None)
        env.update(extra)
        return env

    def xdotool(self, *args, check=True):
        result = subprocess.run(['xdotool'] + [str(a) for a in args], env=self.environment(),
                                capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError('xdotool %s: %s' % (' '.join(map(str, args)), result.stderr.strip()))
        return result.stdout

    def windows(self, title):
        """The visible windows whose whole title is `title` (a regular expression)."""
        found = self.xdotool('search', '--onlyvisible', '--name', '^%s$' % title, check=False)
        return [int(w) for w in found.split()]

    def wait_window(self, title, limit=20.0, ignore=()):
        """The first visible window of that title (and not among `ignore`), waiting at most `limit`
        seconds; None when none came."""
        deadline = time.monotonic() + limit
        while True:
            found = [w for w in self.windows(title) if w not in ignore]
            if found:
                return found[0]
            if time.monotonic() > deadline:
                return None
            time.sleep(0.2)

    def wait_gone(self, title, limit=10.0, window=None):
        """Whether the windows of that title (or that one of them) go within `limit` seconds."""
        deadline = time.monotonic() + limit
        while (window in self.windows(title)) if window is not None else self.windows(title):
            if time.monotonic() > deadline:
                return False
            time.sleep(0.2)
        return True

    def click(self, window, x, y, button=1):
        """A click at a point of the window, the pointer moved there first as a hand would."""
        self.xdotool('mousemove', '--window', window, x, y)
        time.sleep(0.15)
        self.xdotool('click', button)

    def double_click(self, window, x, y):
        self.xdotool('mousemove', '--window', window, x, y)
        time.sleep(0.15)
        self.xdotool('click', '--repeat', 2, '--delay', 80, 1)

    def geometry(self, window):
        text = self.xdotool('getwindowgeometry', window)
        x, y = map(int, re.search(r'Position: (-?\d+),(-?\d+)', text).groups())
        w, h = map(int, re.search(r'Geometry: (\d+)x(\d+)', text).groups())
        return x, y, w, h

    def snapshot(self, window, path, settle=0.5):
        """What the screen shows where the window is (windows over it included, as a person sees
        it), as a PNG file, once what it is drawing has settled."""
        time.sleep(settle)
        x, y, w, h = self.geometry(window)
        subprocess.run(['import', '-window', 'root', '-crop', '%dx%d+%d+%d' % (w, h, x, y), '+repage', path],
                       env=self.environment(), check=True, capture_output=True, timeout=30)
        return path

    def grab(self, box):
        """What the screen shows in the box (left, top, width, height), as a picture: read from the
        server in this process where the imaging library can (a few milliseconds, where a program
        started for it takes a good part of a second on a loaded machine), else through ImageMagick."""
        from PIL import Image, ImageGrab, features
        if features.check('xcb'):
            screen = ImageGrab.grab(xdisplay=self.display)
            # As ImageMagick's crop: only the part of the box on the screen.
            left, top = max(0, box[0]), max(0, box[1])
            right, bottom = min(screen.width, box[0] + box[2]), min(screen.height, box[1] + box[3])
            return screen.crop((left, top, max(left, right), max(top, bottom))).convert('RGB')
        handle, path = tempfile.mkstemp(prefix='zb-grab-', suffix='.png')
        os.close(handle)
        try:
            subprocess.run(['import', '-window', 'root', '-crop', '%dx%d+%d+%d' % (box[2], box[3], box[0], box[1]),
                            '+repage', path], env=self.environment(), check=True, capture_output=True, timeout=30)
            with Image.open(path) as picture:
                return picture.convert('RGB')
        finally:
            os.remove(path)

    def box_of(self, window, box):
        """A box of the window (left, top, width, height inside it) as a box of the screen."""
        x, y, _, _ = self.geometry(window)
        return (x + box[0], y + box[1], box[2], box[3])

    def wait_change(self, box, before, limit=20.0, share=0.01):
        """Whether the screen's box comes to show something else than `before` (a grab of it) within
        `limit` seconds: a menu opening, a page or a list painted once the program gets to it."""
        deadline = time.monotonic() + limit
        while changed_share(self.grab(box), before) < share:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)
        return True

    def wait_menu(self, box, limit=20.0):
        """Whether a pop-up menu comes to cover the screen's box within `limit` seconds (its face
        colour fills it), drawn to its end."""
        deadline = time.monotonic() + limit
        while colour_share(self.grab(box), MENU_FACE) < 0.8:
            if time.monotonic() > deadline:
                return False
            time.sleep(0.1)
        return self.wait_still(box, limit)

    def wait_still(self, box, limit=20.0, pause=0.3):
        """Whether the screen's box stops changing (two grabs `pause` apart alike) within `limit`
        seconds: what the program was drawing there is done."""
        deadline = time.monotonic() + limit
        last = self.grab(box)
        while True:
            time.sleep(pause)
            now = self.grab(box)
            if changed_share(now, last) == 0.0:
                return True
            if time.monotonic() > deadline:
                return False
            last = now


def colour_share(picture, colour, fuzz=24):
    """The share of the picture's pixels that are of the colour (each channel within `fuzz`)."""
    near = sum(count for count, pixel in picture.getcolors(picture.width * picture.height)
               if all(abs(a - b) <= fuzz for a, b in zip(pixel, colour)))
    return near / (picture.width * picture.height)


def changed_share(first, second, fuzz=40):
    """The share of pixels in which two pictures differ by more than `fuzz`; 1.0 when their sizes differ."""
    from PIL import ImageChops
    if first.size != second.size:
        return 1.0
    mask = ImageChops.difference(first, second).convert('L').point(lambda v: 255 if v > fuzz else 0)
    return mask.histogram()[255] / (first.size[0] * first.size[1])


def difference(a, b, fuzz=40):
    """The share of pixels in which two picture files differ by more than `fuzz`."""
    from PIL import Image
    return changed_share(Image.open(a).convert('RGB'), Image.open(b).convert('RGB'), fuzz)
