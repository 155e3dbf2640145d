#!/usr/bin/env python3
"""Fails when files of src include each other in a circle, or their folders do, or when a source
lives in another folder than its own header.

Every `#include "layer/..."` in src is an edge from the including file to the included one, and
from the one's folder to the other's (an sdl/ subfolder counts as its parent). In the engine and
the framework a source may use what includes its header (an object and its components, the
physics world and its colliders); above them a file is one component or one tool, so a header and
its .cpp count as one file there (`game/frontend/main_ui`), and two that need each other are a
circle. Any circle is printed with one include per step, so the one to cut is easy to find."""
import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LIBRARY_LAYERS = ("engine", "framework")


def folder(path):
    parts = [p for p in path.parent.parts if p != "sdl"]
    return "/".join(parts)


def unit(path):
    return str(path) if path.parts[0] in LIBRARY_LAYERS else str(path.with_suffix(""))


def include_graphs():
    files, folders, strays = {}, {}, []
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        source = path.relative_to(SRC)
        for name in INCLUDE.findall(path.read_text()):
            target = pathlib.Path(name)
            if not (SRC / target).is_file():
                continue
            if source.suffix == ".cpp" and target.stem == source.stem and folder(target) != folder(source):
                strays.append(f"src/{source} is the source of src/{target}: keep them in one folder")
            if unit(source) != unit(target):
                files.setdefault(unit(source), {}).setdefault(unit(target), str(source))
            if folder(source) != folder(target):
                folders.setdefault(folder(source), {}).setdefault(folder(target), str(source))
    return files, folders, strays


def find_circle(graph):
    state = {}  # node -> "open" while on the path, "done" after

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
    files, folders, strays = include_graphs()
    for stray in strays:
        print(stray)
    failed = bool(strays)
    for kind, graph in (("files", files), ("folders", folders)):
        circle = find_circle(graph)
        if not circle:
            print(f"no include circle between {kind} of src")
            continue
        failed = True
        print(f"include circle between {kind}: " + " -> ".join(circle))
        for a, b in zip(circle, circle[1:]):
            print(f"  {a} -> {b}: in src/{graph[a][b]}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
