#!/usr/bin/env python3
"""Lists where code under the given folders uses one of Qt's hash containers (QHash, QMultiHash,
QSet, QVariantHash). Their insert is noexcept: a table that cannot grow ends the process. The
script engine's tables grow with what a script or a host text declares, so they must be
containers whose growth throws (std::bad_alloc becomes the script's error 7): src/script uses
NameTable and NameSet (nametable.h). Comments, strings and preprocessor lines are not code.

    tools/throwing-tables.py src/script

Exits with 1 when it lists a use, so a check can run it.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))  # found however this file is loaded
from cppsource import blank_literals  # noqa: E402

SOURCE_ENDINGS = (".cpp", ".h", ".hpp", ".cc")
HASH_CONTAINER = re.compile(r"\b(?:QHash|QMultiHash|QSet|QVariantHash)\b")


def hash_containers(text):
    """(line, name) of every use of a Qt hash container in C++ source text."""
    code = blank_literals(text)
    return [(code.count("\n", 0, m.start()) + 1, m.group(0)) for m in HASH_CONTAINER.finditer(code)]


def main(folders):
    found = False
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    for line, container in hash_containers(f.read()):
                        print(f"{path}:{line}: {container}: its insert cannot report memory that runs out")
                        found = True
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["src/script"]))
