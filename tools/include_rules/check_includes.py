#!/usr/bin/env python3
"""Fails when a source file includes what its layer may not (the table in rules.txt), and when the
folders' includes go round in a cycle, which the table alone cannot rule out.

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


def sources(root, rules):
    """Each source file under the folders of the table with its includes: (path, [(line, target)])."""
    tops = sorted({name.split("/", 1)[0] for name in rules})
    for top in tops:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for file_name in sorted(files):
                if not file_name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(folder, file_name)
                path = os.path.relpath(full, root).replace(os.sep, "/")
                includes = []
                with open(full, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if match and "/" in match.group(1):  # else a header beside the file
                            includes.append((number, match.group(1)))
                yield path, includes


def check(root, rules):
    """Every broken include under the folders of the table, as 'file:line: text' lines."""
    problems = []
    for path, includes in sources(root, rules):
        row = rule_for(rules, path)
        if row is None:
            continue
        for number, target in includes:
            if not any(covers(allowed, target) for allowed in rules[row]):
                problems.append(f"{path}:{number}: includes {target}, which {row} may not "
                                f"(tools/include_rules/rules.txt)")
    return problems


def folder_graph(root, rules):
    """Folder -> the other folders its files include (the folder of a file is the one it sits in)."""
    graph = {}
    for path, includes in sources(root, rules):
        folder = os.path.dirname(path)
        edges = graph.setdefault(folder, set())
        for _, target in includes:
            other = os.path.dirname(target)
            if other != folder:
                edges.add(other)
    return graph


def strongly_connected(graph):
    """Tarjan's components of the graph, each a sorted list, in a stable order."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    components = []
    counter = [0]

    def visit(node):
        # An explicit stack of (node, its remaining neighbours): the tree is deep enough that
        # recursion would be a risk on a long chain.
        work = [(node, iter(sorted(graph.get(node, ()))))]
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        while work:
            current, neighbours = work[-1]
            advanced = False
            for neighbour in neighbours:
                if neighbour not in index:
                    index[neighbour] = low[neighbour] = counter[0]
                    counter[0] += 1
                    stack.append(neighbour)
                    on_stack.add(neighbour)
                    work.append((neighbour, iter(sorted(graph.get(neighbour, ())))))
                    advanced = True
                    break
                if neighbour in on_stack:
                    low[current] = min(low[current], index[neighbour])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[current])
            if low[current] == index[current]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == current:
                        break
                components.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return components


def cycles(root, rules):
    """Every set of folders whose includes go round, as one line each."""
    graph = folder_graph(root, rules)
    return [f"folder cycle: {' <-> '.join(component)} (their files include one another round)"
            for component in strongly_connected(graph) if len(component) > 1]


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(here))
    rules_file = argv[2] if len(argv) > 2 else os.path.join(here, "rules.txt")
    rules = read_rules(rules_file)
    problems = check(root, rules) + cycles(root, rules)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
