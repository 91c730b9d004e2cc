#!/usr/bin/env python3
"""Fails when a source file includes what its layer may not (the table in rules.txt).

Usage: check_includes.py [SOURCE_ROOT [RULES_FILE]]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")


def read_rules(path):
    """The table: folder (or file) -> the prefixes it may include. A row goes on over lines that
    start with white space."""
    rules = {}
    current = None
    with open(path, encoding="utf-8") as table:
        for line in table:
            text = line.split("#", 1)[0].rstrip()
            if not text:
                continue
            if text[0].isspace():
                if current is None:
                    raise ValueError(f"{path}: a continued row with no row above: {line.strip()}")
                rules[current].extend(text.split())
                continue
            name, _, allowed = text.partition(":")
            current = name.strip().rstrip("/")
            rules[current] = allowed.split()
    return rules


def covers(prefix, path):
    return path == prefix or path.startswith(prefix + "/")


def rule_for(rules, path):
    matches = [name for name in rules if covers(name, path)]
    return max(matches, key=len) if matches else None


def check(root, rules):
    """Every broken include under the folders of the table, as 'file:line: text' lines."""
    problems = []
    tops = sorted({name.split("/", 1)[0] for name in rules})
    for top in tops:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for file_name in sorted(files):
                if not file_name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, file_name)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                row = rule_for(rules, path)
                if row is None:
                    continue
                with open(full, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match or "/" not in match.group(1):
                            continue  # a header beside the file
                        target = match.group(1)
                        if not any(covers(allowed, target) for allowed in rules[row]):
                            problems.append(f"{path}:{number}: includes {target}, which {row} may not "
                                            f"(tools/include_rules/rules.txt)")
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(here))
    rules_file = argv[2] if len(argv) > 2 else os.path.join(here, "rules.txt")
    problems = check(root, read_rules(rules_file))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
