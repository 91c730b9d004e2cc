#!/usr/bin/env python3
"""Picks a build's tests by what ctest knows of them.

    ctest_select.py BUILD_DIR --programs NAME...   tests whose command runs one of these programs
    ctest_select.py BUILD_DIR --label LABEL        tests that carry the label
    --invert                                       every other test instead

Prints the names, one a line, or with --index the picked tests as ctest's -I takes them
("0,0,0,3,7,..."). Nothing picked: prints nothing and ends with 1.

test.sh uses it to run the threaded programs' tests under ThreadSanitizer (a build that has only
those programs) and to tell the tests that drive a real X display from the others.
"""
import argparse
import json
import os
import subprocess
import sys


def tests_of(build_dir):
    shown = subprocess.run(['ctest', '--test-dir', build_dir, '--show-only=json-v1'],
                           check=True, capture_output=True, text=True).stdout
    for test in json.loads(shown).get('tests', []):
        labels = []
        for prop in test.get('properties', []):
            if prop.get('name') == 'LABELS':
                labels = prop.get('value', [])
        yield test['name'], test.get('command', []), labels


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build_dir')
    parser.add_argument('--programs', nargs='+', default=[])
    parser.add_argument('--label')
    parser.add_argument('--index', action='store_true')
    parser.add_argument('--invert', action='store_true')
    args = parser.parse_args()
    picked = []
    for number, (name, command, labels) in enumerate(tests_of(args.build_dir), 1):
        runs = bool(command) and os.path.basename(command[0]) in args.programs
        labelled = args.label is not None and args.label in labels
        if (runs or labelled) != args.invert:
            picked.append(str(number) if args.index else name)
    if not picked:
        return 1
    print(','.join(['0', '0', '0'] + picked) if args.index else '\n'.join(picked))
    return 0


if __name__ == '__main__':
    sys.exit(main())
