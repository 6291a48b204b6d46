#!/usr/bin/env python3
"""Lists the includes that reach past a target's links: a file of a library (or program) of src/
that includes a header of a library its own does not link, directly or through the libraries it
links. Each folder of src/ is a library whose links its CMakeLists.txt states; every library sees
the whole of src/ on its include path and CMake accepts a cycle among static libraries, so neither
the compiler nor the linker would stop such an include.

It reads the CMake files and the sources as they stand, no build needed:

    tools/include-links.py              # the project this script belongs to
    tools/include-links.py ROOT         # another copy of it (ROOT/src)

A file belongs to the target that lists it (by name or through a file(GLOB) of its folder); a
header no target lists belongs to the library of the nearest folder above it with a
CMakeLists.txt (the one with a source of the same name when there are several). Exits with 1
when an include reaches past the links or a file of src/ belongs to no target.
"""
import glob
import os
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
COMMAND = re.compile(r"([A-Za-z_][A-Za-z0-9_]*)[ \t]*\(")
KEYWORDS = {"STATIC", "SHARED", "OBJECT", "INTERFACE", "PUBLIC", "PRIVATE", "MODULE",
            "EXCLUDE_FROM_ALL", "CONFIGURE_DEPENDS", "WIN32", "MACOSX_BUNDLE", "SYSTEM",
            "BEFORE", "AFTER", "LINK_PUBLIC", "LINK_PRIVATE"}


def commands(text):
    """(name, [arguments]) of every command of a CMake file, comments left out."""
    text = re.sub(r'#(?!\[)[^\n]*', "", text)
    found, pos = [], 0
    while True:
        m = COMMAND.search(text, pos)
        if not m:
            return found
        depth, i, args, word, quoted = 1, m.end(), [], "", False
        while i < len(text) and depth:
            c = text[i]
            if quoted:
                if c == '"':
                    quoted = False
                else:
                    word += c
            elif c == '"':
                quoted = True
            elif c == "(":
                depth += 1
                word += c
            elif c == ")":
                depth -= 1
                if depth:
                    word += c
            elif c.isspace():
                if word:
                    args.append(word)
                word = ""
            else:
                word += c
            i += 1
        if word:
            args.append(word)
        found.append((m.group(1).lower(), args))
        pos = i


class Project:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.src = os.path.join(self.root, "src")
        self.targets = {}      # name -> folder of its CMakeLists.txt
        self.links = {}        # name -> names it links
        self.owner = {}        # absolute file -> target
        self.includes = [self.src]
        self.folders = {}      # folder -> targets defined there, in order
        for folder, _, files in sorted(os.walk(self.src)):
            if "CMakeLists.txt" in files:
                self.read_cmake(folder)

    def expand(self, word, folder, variables):
        word = word.replace("${CMAKE_CURRENT_SOURCE_DIR}", folder)
        word = word.replace("${CMAKE_CURRENT_LIST_DIR}", folder)
        word = word.replace("${CMAKE_SOURCE_DIR}", self.root)
        word = word.replace("${PROJECT_SOURCE_DIR}", self.root)
        whole = re.fullmatch(r"\$\{(\w+)\}", word)
        if whole:
            return list(variables.get(whole.group(1), []))
        return [word]

    def files(self, words, folder, variables):
        out = []
        for word in words:
            for item in self.expand(word, folder, variables):
                if item in KEYWORDS or "$" in item:
                    continue
                path = item if os.path.isabs(item) else os.path.join(folder, item)
                out.append(os.path.normpath(path))
        return out

    def read_cmake(self, folder):
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = f.read()
        variables = {}
        for name, args in commands(text):
            if name == "file" and len(args) >= 2 and args[0] in ("GLOB", "GLOB_RECURSE"):
                found = []
                for pattern in self.files(args[2:], folder, variables):
                    found += sorted(glob.glob(pattern, recursive=args[0] == "GLOB_RECURSE"))
                variables[args[1]] = found
            elif name == "set" and args:
                variables[args[0]] = [w for a in args[1:] for w in self.expand(a, folder, variables)]
            elif name in ("add_library", "add_executable") and args:
                if "IMPORTED" in args or "ALIAS" in args:
                    continue
                target = args[0]
                self.targets[target] = folder
                self.links.setdefault(target, [])
                self.folders.setdefault(folder, []).append(target)
                for path in self.files(args[1:], folder, variables):
                    self.owner.setdefault(path, target)
            elif name == "target_link_libraries" and args:
                self.links.setdefault(args[0], []).extend(a for a in args[1:] if a not in KEYWORDS)
            elif name == "target_include_directories" and args:
                for path in self.files(args[1:], folder, variables):
                    if path not in self.includes:
                        self.includes.append(path)

    def closure(self, target):
        seen, todo = set(), [target]
        while todo:
            item = todo.pop()
            if item in seen:
                continue
            seen.add(item)
            todo.extend(self.links.get(item, []))
        return seen

    def owner_of(self, path):
        if path in self.owner:
            return self.owner[path]
        folder = os.path.dirname(path)
        while folder.startswith(self.src):
            defined = self.folders.get(folder)
            if defined:
                stem = os.path.splitext(path)[0]
                for target in defined:
                    if any(self.owner.get(stem + ext) == target for ext in (".cpp", ".cc")):
                        return target
                libraries = [t for t in defined if not self.is_program(t)]
                return (libraries or defined)[0]
            folder = os.path.dirname(folder)
        return None

    def is_program(self, target):
        return not target.startswith("sifmora_")

    def resolve(self, included, beside):
        for base in [beside] + self.includes:
            path = os.path.normpath(os.path.join(base, included))
            if os.path.isfile(path):
                return path
        return None

    def faults(self):
        found = []
        for folder, _, files in sorted(os.walk(self.src)):
            for name in sorted(files):
                if os.path.splitext(name)[1] not in (".h", ".cpp"):
                    continue
                path = os.path.join(folder, name)
                shown = os.path.relpath(path, self.root)
                target = self.owner_of(path)
                if target is None:
                    found.append("%s: belongs to no target" % shown)
                    continue
                reach = self.closure(target)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    header = self.resolve(included, folder)
                    if header is None or not header.startswith(self.src + os.sep):
                        continue
                    other = self.owner_of(header)
                    if other and other not in reach:
                        found.append('%s includes "%s" of %s, which %s does not link'
                                     % (shown, included, other, target))
        return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    project = Project(root)
    if not project.targets:
        print("no target found under %s" % project.src)
        return 1
    faults = project.faults()
    for line in faults:
        print(line)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
