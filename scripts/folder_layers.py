#!/usr/bin/env python3
"""Checks that the folders of src/ include one another in layers only.

Reads every #include "folder/..." line under src/ and prints, for each
folder, the folders it includes and how many lines do. It fails (exit 1)
when a folder includes one of its own layer or one above it, and names
each such line, and when the folders include one another in a cycle. The
layers, bottom first:

    platform
    log                              (the contact log and its rules)
    app                              (start-up, preferences, main windows)
    keying, radio, reports, spots    (the subsystems around the main window)

main.cpp, at the top, wires them all.

Usage: folder_layers.py [src folder]   (default: the src/ beside scripts/)
"""

import collections
import pathlib
import re
import sys

LAYERS = [["platform"], ["log"], ["app"], ["keying", "radio", "reports", "spots"]]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^/"]+)/')


def folder_includes(src):
    """{folder: {included folder: ["file:line", ...]}} over src's files."""
    edges = collections.defaultdict(lambda: collections.defaultdict(list))
    for path in sorted(src.rglob("*")):
        if not path.is_file() or path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src)
        if len(relative.parts) < 2:  # main.cpp: above every folder
            continue
        folder = relative.parts[0]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) != folder:
                edges[folder][match.group(1)].append(f"{relative}:{number}")
    return edges


def cycles(edges):
    """The groups of two or more folders that reach one another (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in sorted(set(edges) | {w for v in edges for w in edges[v]}):
        if v not in index:
            visit(v)
    return groups


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "src")
    edges = folder_includes(src)
    failed = False
    for folder in sorted(edges, key=lambda f: (RANK.get(f, 99), f)):
        print(f"{folder} -> " + ", ".join(f"{to} ({len(lines)})" for to, lines in sorted(edges[folder].items())))
    for folder, targets in sorted(edges.items()):
        for to, lines in sorted(targets.items()):
            if folder not in RANK or to not in RANK:
                print(f"folder of no layer: {folder} -> {to}: {lines[0]}")
                failed = True
            elif RANK[to] >= RANK[folder]:
                print(f"{folder} may not include {to}: " + ", ".join(lines))
                failed = True
    for group in cycles(edges):
        print("include cycle between " + ", ".join(group))
        failed = True
    print("folder layers broken" if failed else "no include cycle between folders; every include goes down a layer")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
