#!/usr/bin/python3
"""Draws the project's default skin: every picture the programs load from their skin folder.

    make_skin.py OUTPUT_FOLDER [--stamp FILE]

Each module of pictures/ offers PICTURES, a list of (relative path, function); the function gets
the drawing helpers (skinlib) and returns a PIL image, saved as a 24-bit BMP under the output
folder. A module may also offer FILES, (relative path, function returning text), written in GBK
(the settings files that go with the pictures). A window that needs pictures adds a module there (or a line to one) and nothing else.
"""

import argparse
import importlib
import os
import pkgutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pictures  # noqa: E402


def all_modules():
    for info in sorted(pkgutil.iter_modules(pictures.__path__), key=lambda i: i.name):
        yield importlib.import_module('pictures.' + info.name)


def all_pictures():
    return [entry for module in all_modules() for entry in module.PICTURES]


def all_files():
    return [entry for module in all_modules() for entry in getattr(module, 'FILES', [])]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + '.tmp', 'wb') as out:
        out.write(data)
    os.replace(path + '.tmp', path)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('output')
    parser.add_argument('--stamp')
    args = parser.parse_args()
    for relative, draw in all_pictures():
        path = os.path.join(args.output, *relative.split('/'))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        image = draw().convert('RGB')
        image.save(path + '.tmp', format='BMP')
        os.replace(path + '.tmp', path)
    for relative, text in all_files():
        write(os.path.join(args.output, *relative.split('/')), text().encode('gbk'))
    if args.stamp:
        with open(args.stamp, 'w') as stamp:
            stamp.write('done\n')


if __name__ == '__main__':
    main()
