#!/usr/bin/env python3
"""Picks a build's tests by what ctest knows of them.

    ctest_select.py BUILD_DIR --programs NAME...   tests whose command runs one of these programs
    ctest_select.py BUILD_DIR --label LABEL        tests that carry the label
    ctest_select.py BUILD_DIR --names NAME...      the tests of these names
    --invert                                       every other test instead
    ctest_select.py BUILD_DIR --checker-crashed    the tests of the last run whose output shows
                                                   the leak checker itself crashing
    ctest_select.py BUILD_DIR --failure-lines NAME...
                                                   what these tests of the last run said of their
                                                   failure: a few lines each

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


def test_outputs(build_dir):
    """The tests of the last run, each as its name and the lines of its output."""
    log = os.path.join(build_dir, 'Testing', 'Temporary', 'LastTest.log')
    name = None
    output = []
    try:
        with open(log, encoding='utf-8', errors='replace') as lines:
            for line in lines:
                started = TESTING.match(line)
                if started:
                    name = started.group(1).strip()
                    output = []
                elif name is not None and line.startswith('<end of output>'):
                    yield name, output
                    name = None
                elif name is not None:
                    output.append(line.rstrip('\n')[:240])
    except OSError:
        return


def checker_crashed(build_dir):
    """The tests of the last run whose output shows the leak checker crashing."""
    crashed = []
    for name, output in test_outputs(build_dir):
        if name not in crashed and any(mark in line for line in output for mark in CHECKER_CRASH):
            crashed.append(name)
    return crashed


# The lines of a test's output that tell why it failed: GoogleTest's failures and what follows
# them, a sanitizer's headline, a Python test's assertion, a time-out.
TELLING = re.compile(r'Failure|Expected|Which is|Value of|Actual|ERROR:|SUMMARY:|'
                     r'Tracer caught|fatal error|Error|error:|FAIL:|Traceback|Timeout|timed out|signal')
LINES_A_TEST = 14


def telling_of(output):
    """The telling lines of one test's output (a failure with the lines of values after it), and
    its last line."""
    telling = []
    after = 0
    for number, line in enumerate(output):
        if TELLING.search(line) or after > 0:
            telling.append(number)
        after = 5 if line.endswith('Failure') else max(after - 1, 0)
    picked = telling[:LINES_A_TEST]
    if output and len(output) - 1 not in picked:
        picked.append(len(output) - 1)
    return [output[number] for number in picked]


def failure_lines(build_dir, names):
    """For each named test of the last run, the lines that tell its failure, and its last line."""
    wanted = set(names)
    said = {name: telling_of(output) for name, output in test_outputs(build_dir) if name in wanted}
    for test in names:
        print('%s:' % test)
        for line in said.get(test, ['(no output kept)']):
            print('    ' + line)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build_dir')
    parser.add_argument('--programs', nargs='+', default=[])
    parser.add_argument('--label')
    parser.add_argument('--names', nargs='+', default=[])
    parser.add_argument('--index', action='store_true')
    parser.add_argument('--invert', action='store_true')
    parser.add_argument('--checker-crashed', action='store_true')
    parser.add_argument('--failure-lines', nargs='+')
    args = parser.parse_args()
    if args.failure_lines:
        failure_lines(args.build_dir, args.failure_lines)
        return 0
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
