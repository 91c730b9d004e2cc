"""A private X server for driving the real programs as a person would: Xvfb on a display number
the server picks itself, xdotool for the mouse and the keys, window snapshots, and the share of
pixels two snapshots differ in. Used by the demo's road test and by the README pictures."""

import os
import re
import shutil
import subprocess
import time

SCREEN = '1280x800x24'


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


def difference(a, b, fuzz=40):
    """The share of pixels in which two pictures differ by more than `fuzz`; 1.0 when their sizes differ."""
    from PIL import Image, ImageChops
    first = Image.open(a).convert('RGB')
    second = Image.open(b).convert('RGB')
    if first.size != second.size:
        return 1.0
    mask = ImageChops.difference(first, second).convert('L').point(lambda v: 255 if v > fuzz else 0)
    return mask.histogram()[255] / (first.size[0] * first.size[1])
