#!/usr/bin/env python3
"""Lists the classes, structs and unions of src/ defined in the global namespace: every one
belongs to its folder's namespace (dialogs::SumEditor, smart::SmartSystemWindow), or to a file's
unnamed namespace when only that file uses it. Forward declarations of other libraries' classes
(class QCheckBox;) are not definitions and are not listed. A class is found whatever stands
before its name (attributes, alignas, a macro such as Q_DECL_EXPORT) and also when it is a
specialisation (template<> class Foo<int>); a class named with its namespace (a specialisation
of std::hash, a class of ns defined as ns::Foo) is that namespace's, not the global one's.

    tools/global-classes.py            # src/
    tools/global-classes.py FOLDER...

Exits with 1 when it lists one, so a check can run it.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))  # found however this file is loaded
from cppsource import blank_literals, is_cpp  # noqa: E402

TOKEN = re.compile(
    r'(?P<ns>\bnamespace(?:\s+[\w:]+)?\s*\{)'
    r'|(?P<extern>\bextern\s*\{)'  # extern "C" {, its string blanked
    r'|(?P<enum>\benum\b(?:\s+(?:class|struct))?[^;{}()]*\{)'
    # What may stand before the name: attributes, alignas, and macros, written in capitals
    # (Q_DECL_EXPORT, EXPORT_API(x)), so that "struct Foo bar{}" stays a variable.
    r'|(?P<cls>\b(?P<kind>class|struct|union)\s+'
    r'(?:\[\[[^\]]*\]\]\s*|alignas\s*\([^)]*\)\s*|[A-Z][A-Z0-9_]*\b(?:\s*\([^()]*\))?\s*(?=[\w\[]))*'
    r'(?P<name>(?!final\b)(?:\w+\s*::\s*)*\w+)\s*(?:<[^;{}]*>\s*)?(?:final\s*)?'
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
            qualified = "::" in m.group("name")  # its namespace's (std::hash<Foo>, ns::Foo)
            if not qualified and (not scopes or all(s == "extern" for s in scopes)):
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
            if not is_cpp(path):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for line, kind, name in global_classes(text):
                print("%s:%d: %s %s is in the global namespace" % (os.path.normpath(path), line, kind, name))
                listed += 1
    return 1 if listed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
