#!/usr/bin/env python3
"""Shows that the tests leave the build's program folder as they found it.

    program_folder.py take BIN_DIR LISTING      writes the folder's listing to LISTING
    program_folder.py compare BIN_DIR LISTING   fails, naming each path, when the folder differs

Every test requires the ctest fixture "program_folder" (tests/support/CMakeLists.txt): `take` runs
before the first of them and `compare` after the last. A test writes into a program folder of its
own (ProgramFolderCopy.h, program_folder_copy.py, TempFolders.h), never into the build's: a file left
there (a machine registry, a game's settings, a trust key or an updated module a test puts in) is
read by the next test and by every program started from the build. The programs themselves never
write their program folder (tests/install shows it of an install).
"""
import os
import sys


def listing(folder):
    """Each path below the folder with what tells a change: kind, size and modification time."""
    found = {}
    for top, folders, files in os.walk(folder):
        for name in folders + files:
            path = os.path.join(top, name)
            info = os.lstat(path)
            relative = os.path.relpath(path, folder)
            if os.path.isdir(path) and not os.path.islink(path):
                found[relative] = 'folder'
            else:
                found[relative] = f'{info.st_size} {info.st_mtime_ns}'
    return found


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ('take', 'compare'):
        print(__doc__, file=sys.stderr)
        return 2
    action, folder, saved = sys.argv[1:]
    now = listing(folder)
    if action == 'take':
        with open(saved, 'w', encoding='utf-8') as out:
            for path in sorted(now):
                out.write(f'{path}\t{now[path]}\n')
        return 0
    before = {}
    with open(saved, encoding='utf-8') as lines:
        for line in lines:
            path, state = line.rstrip('\n').split('\t')
            before[path] = state
    changes = [f'added: {path}' for path in sorted(now.keys() - before.keys())]
    changes += [f'removed: {path}' for path in sorted(before.keys() - now.keys())]
    changes += [f'changed: {path}' for path in sorted(now.keys() & before.keys()) if now[path] != before[path]]
    if changes:
        print(f'the tests changed the program folder {folder}:')
        print('\n'.join('    ' + change for change in changes))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
