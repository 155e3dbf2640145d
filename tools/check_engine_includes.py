#!/usr/bin/env python3
"""Fails when the folders of src/engine include each other in a circle.

Each folder (core, data, physics, app, ...; an sdl/ subfolder counts as its parent) is a node;
an `#include "engine/<folder>/..."` in one folder's file is an edge to the other. Any circle is
printed with one file per step, so the include to cut is easy to find."""
import pathlib
import re
import sys

ENGINE = pathlib.Path(__file__).resolve().parent.parent / "src" / "engine"
INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([a-z_]+)/', re.M)


def edges():
    found = {}
    for path in sorted(ENGINE.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = path.relative_to(ENGINE).parts[0]
        for target in INCLUDE.findall(path.read_text()):
            if target != folder:
                found.setdefault(folder, {}).setdefault(target, path.relative_to(ENGINE.parent.parent))
    return found


def find_circle(graph):
    state = {}  # folder -> "open" while on the path, "done" after

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(graph.get(node, {})):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                circle = visit(nxt, path + [nxt])
                if circle:
                    return circle
        state[node] = "done"
        return None

    for start in sorted(graph):
        if start not in state:
            circle = visit(start, [start])
            if circle:
                return circle
    return None


def main():
    graph = edges()
    circle = find_circle(graph)
    if not circle:
        print("no include circle between engine folders")
        return 0
    print("include circle between engine folders: " + " -> ".join(circle))
    for a, b in zip(circle, circle[1:]):
        print(f"  {a} -> {b}: {graph[a][b]}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
