#!/usr/bin/env python3
"""Fails when a .cpp under the source roots is in no CMakeLists.txt: the lists are explicit, so a
new file that nobody added would otherwise sit there unbuilt and untested.

A file counts as listed when a CMakeLists.txt in its folder or in a folder above it names its path
relative to that folder (with or without ${CMAKE_CURRENT_SOURCE_DIR}/), or when such a list globs it;
a name built from variables (Room${first}Fuzz.cpp) matches as a pattern.

Usage: check_sources.py [SOURCE_ROOT]
"""
import fnmatch
import os
import re
import sys

ROOTS = ("platform", "components", "lobby", "frame", "tools", "tests", "bench", "fuzz")
HERE = "${CMAKE_CURRENT_SOURCE_DIR}/"
TOKEN = re.compile(r'[^\s()"]+\.cpp\b')
VARIABLE = re.compile(r"\$\{[^}]*\}")
GLOB = re.compile(r"file\s*\(\s*GLOB(?:_RECURSE)?\s+\w+((?:\s+[^)\s]+)+)\s*\)", re.IGNORECASE)


def patterns(cmake_file):
    """The names and patterns a list holds, relative to its folder."""
    with open(cmake_file, encoding="utf-8") as source:
        text = "\n".join(line.split("#", 1)[0] for line in source)
    found = []
    for match in GLOB.finditer(text):
        found.extend(word for word in match.group(1).split() if word != "CONFIGURE_DEPENDS")
    found.extend(TOKEN.findall(text))
    names = []
    for name in found:
        name = name.replace(HERE, "")
        names.append(VARIABLE.sub("*", name))
    return names


def unlisted(root):
    """Every .cpp under the roots that no list names, as paths from the root."""
    lists = {}
    for top in ROOTS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            if "CMakeLists.txt" in files:
                lists[os.path.relpath(folder, root)] = patterns(os.path.join(folder, "CMakeLists.txt"))
    missing = []
    for top in ROOTS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for file_name in sorted(files):
                if not file_name.endswith(".cpp"):
                    continue
                path = os.path.relpath(os.path.join(folder, file_name), root).replace(os.sep, "/")
                if not listed(path, lists):
                    missing.append(path)
    return sorted(missing)


def listed(path, lists):
    parts = path.split("/")
    for depth in range(len(parts) - 1, 0, -1):
        folder = os.path.join(*parts[:depth])
        relative = "/".join(parts[depth:])
        for name in lists.get(folder, ()):
            if name == relative or ("*" in name and fnmatch.fnmatchcase(relative, name)
                                    and name.count("/") == relative.count("/")):
                return True
    return False


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    missing = unlisted(root)
    for path in missing:
        print(f"{path}: in no CMakeLists.txt (list it beside the others of its target)")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
