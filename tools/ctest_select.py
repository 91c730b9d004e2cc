#!/usr/bin/env python3
"""Picks a build's tests by what ctest knows of them.

    ctest_select.py BUILD_DIR --programs NAME...   tests whose command runs one of these programs
    ctest_select.py BUILD_DIR --label LABEL        tests that carry the label
    ctest_select.py BUILD_DIR --names NAME...      the tests of these names
    --invert                                       every other test instead
    ctest_select.py BUILD_DIR --checker-crashed    the tests of the last run whose output shows
                                                   the leak checker itself crashing

Prints the names, one a line, or with --index the picked tests as ctest's -I takes them
("0,0,0,3,7,..."). Nothing picked: prints nothing and ends with 1.

test.sh uses it to run the threaded programs' tests under ThreadSanitizer (a build that has only
those programs), to tell the tests that drive a real X display from the others and to run again
only the failed ones of those, and the few headless ones that failed only because the leak
checker's own tracer crashed at the program's exit (it stops the program's threads with ptrace,
which now and then fails on a loaded machine): that says nothing of the test.
"""
import argparse
import json
import os
import re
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


CHECKER_CRASH = ('Tracer caught signal', 'LeakSanitizer has encountered a fatal error')
TESTING = re.compile(r'^\d+/\d+ Testing: (.*)$')


def checker_crashed(build_dir):
    """The tests of the last run whose output shows the leak checker crashing."""
    log = os.path.join(build_dir, 'Testing', 'Temporary', 'LastTest.log')
    crashed = []
    name = None
    try:
        with open(log, encoding='utf-8', errors='replace') as lines:
            for line in lines:
                started = TESTING.match(line)
                if started:
                    name = started.group(1).strip()
                elif name and any(mark in line for mark in CHECKER_CRASH) and name not in crashed:
                    crashed.append(name)
    except OSError:
        pass
    return crashed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build_dir')
    parser.add_argument('--programs', nargs='+', default=[])
    parser.add_argument('--label')
    parser.add_argument('--names', nargs='+', default=[])
    parser.add_argument('--index', action='store_true')
    parser.add_argument('--invert', action='store_true')
    parser.add_argument('--checker-crashed', action='store_true')
    args = parser.parse_args()
    if args.checker_crashed:
        crashed = checker_crashed(args.build_dir)
        if crashed:
            print('\n'.join(crashed))
        return 0 if crashed else 1
    picked = []
    names = set(args.names)
    for number, (name, command, labels) in enumerate(tests_of(args.build_dir), 1):
        runs = bool(command) and os.path.basename(command[0]) in args.programs
        labelled = args.label is not None and args.label in labels
        if (runs or labelled or name in names) != args.invert:
            picked.append(str(number) if args.index else name)
    if not picked:
        return 1
    print(','.join(['0', '0', '0'] + picked) if args.index else '\n'.join(picked))
    return 0


if __name__ == '__main__':
    sys.exit(main())
