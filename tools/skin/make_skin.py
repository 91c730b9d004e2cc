#!/usr/bin/python3
"""Draws the project's default skin: every picture the programs load from their skin folder.

    make_skin.py OUTPUT_FOLDER [--pictures PACKAGE] [--stamp FILE]

Each module of the package (pictures/ for the lobby's skin, frame_pictures/ for the frame's,
frame_resources/ for the frame's numbered bitmaps, lobby_resources/ for the lobby's cursors,
sample_game_files/ for the sample game's icon,
avatar_pictures/ for the program folder's avatar pictures, desktop_icons/ for the lobby's icon in the
desktop's icon theme)
offers PICTURES, a list of (relative path, function); the function gets the drawing helpers
(skinlib) and returns a PIL image, saved as a 24-bit BMP (an icon for a ".ico" path, a cursor with
the image's info['hotspot'] for a ".cur" path, a PNG with its transparency for a ".png" path) under the
output folder. A module may also offer FILES, (relative path, function returning text), written in
GBK (the settings files that go with the pictures), and ANIMATIONS, (relative path, function
returning a list of (PIL image, delay in milliseconds)), saved as looping GIFs. A window that needs
pictures adds a module there (or a line to one) and nothing else. The stamp lists every file
written, one path below the output folder a line: the install takes these files (CMakeLists.txt).
"""

import argparse
import importlib
import os
import pkgutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


def all_modules(package_name):
    package = importlib.import_module(package_name)
    for info in sorted(pkgutil.iter_modules(package.__path__), key=lambda i: i.name):
        yield importlib.import_module(package_name + '.' + info.name)


def all_pictures(package_name):
    return [entry for module in all_modules(package_name) for entry in getattr(module, 'PICTURES', [])]


def all_animations(package_name):
    return [entry for module in all_modules(package_name) for entry in getattr(module, 'ANIMATIONS', [])]


def all_files(package_name):
    return [entry for module in all_modules(package_name) for entry in getattr(module, 'FILES', [])]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + '.tmp', 'wb') as out:
        out.write(data)
    os.replace(path + '.tmp', path)


def save_cursor(image, path):
    """A cursor file: an icon file of one image whose type is 2 and whose directory entry holds the
    hot spot (image.info['hotspot']) where an icon's holds its planes and bit count."""
    image.save(path, format='ICO', sizes=[image.size], bitmap_format='bmp')
    with open(path, 'r+b') as out:
        data = bytearray(out.read())
        x, y = image.info.get('hotspot', (0, 0))
        data[2:4] = (2).to_bytes(2, 'little')
        data[10:12] = x.to_bytes(2, 'little')
        data[12:14] = y.to_bytes(2, 'little')
        out.seek(0)
        out.write(data)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('output')
    parser.add_argument('--pictures', default='pictures')
    parser.add_argument('--stamp')
    args = parser.parse_args()
    written = []
    for relative, draw in all_pictures(args.pictures):
        written.append(relative)
        path = os.path.join(args.output, *relative.split('/'))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        image = draw()
        if relative.endswith('.ico'):
            image.save(path + '.tmp', format='ICO', sizes=[(32, 32), (16, 16)], bitmap_format='bmp')
        elif relative.endswith('.cur'):
            save_cursor(image, path + '.tmp')
        elif relative.endswith('.png'):
            image.save(path + '.tmp', format='PNG')
        else:
            image.convert('RGB').save(path + '.tmp', format='BMP')
        os.replace(path + '.tmp', path)
    for relative, frames in all_animations(args.pictures):
        written.append(relative)
        path = os.path.join(args.output, *relative.split('/'))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        images = [image for image, _ in frames()]
        images[0].save(path + '.tmp', format='GIF', save_all=True, append_images=images[1:],
                       duration=[delay for _, delay in frames()], loop=0, disposal=1)
        os.replace(path + '.tmp', path)
    for relative, text in all_files(args.pictures):
        written.append(relative)
        write(os.path.join(args.output, *relative.split('/')), text().encode('gbk'))
    if args.stamp:
        with open(args.stamp, 'w') as stamp:
            stamp.write(''.join(path + '\n' for path in written))


if __name__ == '__main__':
    main()
