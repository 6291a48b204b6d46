#!/usr/bin/env python3
"""Lists the classes, structs and unions of src/ defined in the global namespace: every one
belongs to its folder's namespace (dialogs::SumEditor, smart::SmartSystemWindow), or to a file's
unnamed namespace when only that file uses it. Forward declarations of other libraries' classes
(class QCheckBox;) are not definitions and are not listed.

    tools/global-classes.py            # src/
    tools/global-classes.py FOLDER...

Exits with 1 when it lists one, so a check can run it.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))  # found however this file is loaded
from cppsource import blank_literals  # noqa: E402

TOKEN = re.compile(
    r'(?P<ns>\bnamespace(?:\s+[\w:]+)?\s*\{)'
    r'|(?P<extern>\bextern\s*\{)'  # extern "C" {, its string blanked
    r'|(?P<enum>\benum\b(?:\s+(?:class|struct))?[^;{}()]*\{)'
    r'|(?P<cls>\b(?P<kind>class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*|alignas\s*\([^)]*\)\s*)*(?P<name>\w+)\s*(?:final\s*)?'
    r'(?::[^;{}]*)?\{)'
    r'|(?P<open>\{)|(?P<close>\})')


def global_classes(text):
    """(line, kind, name) of every class, struct or union defined outside any namespace."""
    # Comments, strings and preprocessor lines hold no definitions; their braces do not count.
    code = blank_literals(text)
    found, scopes = [], []
    for m in TOKEN.finditer(code):
        if m.group("ns"):
            scopes.append("namespace")
        elif m.group("extern"):
            scopes.append("extern")
        elif m.group("enum"):
            scopes.append("block")
        elif m.group("cls"):
            if not scopes or all(s == "extern" for s in scopes):
                found.append((code.count("\n", 0, m.start()) + 1, m.group("kind"), m.group("name")))
            scopes.append("class")
        elif m.group("open"):
            scopes.append("block")
        elif scopes:
            scopes.pop()
    return found


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    roots = argv[1:] or [os.path.join(here, "..", "src")]
    listed = 0
    for root in roots:
        paths = [root] if os.path.isfile(root) else [
            os.path.join(folder, name) for folder, _, files in sorted(os.walk(root)) for name in sorted(files)]
        for path in paths:
            if os.path.splitext(path)[1] not in (".h", ".cpp"):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for line, kind, name in global_classes(text):
                print("%s:%d: %s %s is in the global namespace" % (os.path.normpath(path), line, kind, name))
                listed += 1
    return 1 if listed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
