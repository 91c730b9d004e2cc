#!/usr/bin/python3
"""The README's pictures, taken from the real programs: the demo road (road.py) is walked under a
private Xvfb and the windows the README shows are saved on the way, so the pictures stay true.

    make_pictures.py [--bin build/relwithdebinfo/bin] [--out docs/pictures]

Build first (./run.sh does, or `cmake --build build/relwithdebinfo --target demo`).
"""

import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

from road import Road  # noqa: E402
from xsession import XSession  # noqa: E402

# The pictures the README shows, named as the road's steps name them.
README_PICTURES = ['logon', 'home', 'lobby', 'room', 'frame']


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--bin', default=os.path.join(SOURCE, 'build', 'relwithdebinfo', 'bin'))
    parser.add_argument('--out', default=os.path.join(SOURCE, 'docs', 'pictures'))
    options = parser.parse_args()
    if not XSession.available():
        sys.exit('make_pictures: Xvfb, xdotool and ImageMagick are needed (tools/install-packages.sh)')
    os.makedirs(options.out, exist_ok=True)
    folder = tempfile.mkdtemp(prefix='zb-pictures-')
    try:
        with XSession() as x:
            road = Road(x, os.path.abspath(options.bin), os.path.join(folder, 'demo'))
            road.start()
            try:
                for _, picture, window in road.walk():
                    if picture in README_PICTURES:
                        path = x.snapshot(window, os.path.join(options.out, picture + '.png'))
                        print('make_pictures: ' + os.path.relpath(path, SOURCE))
            finally:
                road.interrupt()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
