#!/usr/bin/env python3
"""Lists the circles of files under src/: units (a header with its source file) that reach each
other through their #include lines, such as a window class split over files that call each other.

A unit is "folder/name" (name.h with name.cpp); unit A reaches unit B when A's header or source
includes B's header. Every group of units that reach one another is printed on one line.

    tools/include-circles.py            # src/
    tools/include-circles.py src/smart

Exits with 1 when there is a circle, so a check can run it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))  # found however this file is loaded
from cppsource import includes, is_cpp  # noqa: E402
from graphs import circles  # noqa: E402

# Kept on purpose and not reported: the script engine's core, whose interpreter, syntax tree,
# objects and built-ins are one machine that calls itself through each part.
KEPT = [["script/builtins", "script/interp", "script/nodes", "script/objects"]]


def units(root, src):
    """unit -> the units its files include, for every file under root (paths relative to src)."""
    graph = {}
    for folder, _, files in os.walk(root):
        for name in files:
            stem = os.path.splitext(name)[0]
            if not is_cpp(name):
                continue
            path = os.path.join(folder, name)
            unit = os.path.relpath(os.path.join(folder, stem), src)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            edges = graph.setdefault(unit, set())
            for included, angled in includes(text):
                target = os.path.splitext(included)[0]
                # Includes are written from src/ ("mainwindow/titlestrip.h"), or beside the file;
                # <...> only from src/, when it names a file there.
                if angled and not os.path.exists(os.path.join(src, included)):
                    continue
                if not os.path.exists(os.path.join(src, included)):
                    target = os.path.relpath(os.path.join(folder, os.path.splitext(included)[0]), src)
                if target != unit:
                    edges.add(target)
    return graph


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = os.path.join(os.path.dirname(here), "src")
    roots = sys.argv[1:] or [src]
    graph = {}
    for root in roots:
        graph.update(units(root, src))
    found = [group for group in circles(graph) if group not in KEPT]
    for group in found:
        print(" <-> ".join(group))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
