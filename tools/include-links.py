#!/usr/bin/env python3
"""Lists the includes that reach past a target's links, and the links that break the floors: a
file of a library (or program) of src/ that includes a header of a library its own does not link,
directly or through the libraries it links; a library that links one the build adds after it
(the floors' order is the order in which the CMake files add the libraries, written once in the
top CMakeLists.txt: a library links only libraries below it); and libraries that link each other
in a circle. Each folder of src/ is a library whose links its CMakeLists.txt states; every
library sees the whole of src/ on its include path and CMake accepts a cycle among static
libraries, so neither the compiler nor the linker would stop such an include or such a link.

It reads the CMake files and the sources as they stand, no build needed:

    tools/include-links.py              # the project this script belongs to
    tools/include-links.py ROOT         # another copy of it (ROOT/CMakeLists.txt, ROOT/src)

Includes are read as the compiler reads them, "x.h" beside the file or on the include path and
<x.h> on the include path, in every C++ file (cppsource.py names the suffixes). A file belongs to
the target that lists it (by name or through a file(GLOB) of its folder); a header no target
lists belongs to the library of the nearest folder above it with a CMakeLists.txt (the one with
a source of the same name when there are several). Exits with 1 when an include reaches past the
links, a link breaks the floors or closes a circle, a library is not added by the build, or a
file of src/ belongs to no target.
"""
import glob
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))  # found however this file is loaded
from cppsource import SOURCE_SUFFIXES, includes, is_cpp  # noqa: E402
from graphs import circles  # noqa: E402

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


def blocks(found):
    """The commands with each foreach() body unrolled later: (name, args, body) where body is the
    commands up to the matching endforeach() for a foreach, None otherwise; function() and
    macro() bodies are left out, as they run only where called."""
    out, i = [], 0
    while i < len(found):
        name, args = found[i]
        if name in ("foreach", "function", "macro"):
            end, depth = i + 1, 1
            while end < len(found) and depth:
                if found[end][0] == name:
                    depth += 1
                elif found[end][0] == "end" + name:
                    depth -= 1
                end += 1
            if name == "foreach":
                out.append((name, args, blocks(found[i + 1:end - 1])))
            i = end
            continue
        out.append((name, args, None))
        i += 1
    return out


class Project:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.src = os.path.join(self.root, "src")
        self.targets = {}      # name -> folder of its CMakeLists.txt
        self.links = {}        # name -> names it links
        self.owner = {}        # absolute file -> target
        self.includes = [self.src]
        self.folders = {}      # folder -> targets defined there, in order
        self.floors = {}       # target -> its place in the order the build adds the targets
        self.read = set()      # folders whose CMakeLists.txt was read
        self.built = os.path.isfile(os.path.join(self.root, "CMakeLists.txt"))
        if self.built:
            self.read_cmake(self.root, {}, follow=True)
        # Folders the build does not add are still read, so that their files belong somewhere.
        for folder, _, files in sorted(os.walk(self.src)):
            if "CMakeLists.txt" in files and folder not in self.read:
                self.read_cmake(folder, {}, follow=False)

    def expand(self, word, folder, variables):
        word = word.replace("${CMAKE_CURRENT_SOURCE_DIR}", folder)
        word = word.replace("${CMAKE_CURRENT_LIST_DIR}", folder)
        word = word.replace("${CMAKE_SOURCE_DIR}", self.root)
        word = word.replace("${PROJECT_SOURCE_DIR}", self.root)
        whole = re.fullmatch(r"\$\{(\w+)\}", word)
        if whole:
            return list(variables.get(whole.group(1), []))
        # A variable inside a word (src/${m}); an unknown one stays, and the word is not a file.
        return [re.sub(r"\$\{(\w+)\}", lambda m: ";".join(variables.get(m.group(1), [m.group(0)])), word)]

    def files(self, words, folder, variables):
        out = []
        for word in words:
            for item in self.expand(word, folder, variables):
                if item in KEYWORDS or "$" in item:
                    continue
                path = item if os.path.isabs(item) else os.path.join(folder, item)
                out.append(os.path.normpath(path))
        return out

    def read_cmake(self, folder, variables, follow):
        """Reads folder's CMakeLists.txt as CMake runs it; with follow, the folders of src/ it adds
        are read where it adds them, with a copy of its variables, so targets are met in the
        build's order."""
        self.read.add(folder)
        with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
            text = f.read()
        self.run(blocks(commands(text)), folder, dict(variables), follow)

    def run(self, found, folder, variables, follow):
        for name, args, body in found:
            if name == "foreach" and args:
                items = args[1:]
                if items[:2] == ["IN", "LISTS"]:
                    items = [v for a in items[2:] for v in variables.get(a, [])]
                elif items[:2] == ["IN", "ITEMS"]:
                    items = items[2:]
                for item in [v for a in items for v in self.expand(a, folder, variables)]:
                    variables[args[0]] = [item]
                    self.run(body, folder, variables, follow)
            elif name == "file" and len(args) >= 2 and args[0] in ("GLOB", "GLOB_RECURSE"):
                found_files = []
                for pattern in self.files(args[2:], folder, variables):
                    found_files += sorted(glob.glob(pattern, recursive=args[0] == "GLOB_RECURSE"))
                variables[args[1]] = found_files
            elif name == "set" and args:
                variables[args[0]] = [w for a in args[1:] for w in self.expand(a, folder, variables)]
            elif name == "add_subdirectory" and args and follow:
                for sub in self.files(args[:1], folder, variables):
                    if sub.startswith(self.src + os.sep) and os.path.isfile(os.path.join(sub, "CMakeLists.txt")):
                        self.read_cmake(sub, variables, follow)
            elif name in ("add_library", "add_executable") and args:
                if "IMPORTED" in args or "ALIAS" in args:
                    continue
                target = args[0]
                self.targets[target] = folder
                self.links.setdefault(target, [])
                self.folders.setdefault(folder, []).append(target)
                if follow:
                    self.floors.setdefault(target, len(self.floors))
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
                    if any(self.owner.get(stem + ext) == target for ext in SOURCE_SUFFIXES):
                        return target
                libraries = [t for t in defined if not self.is_program(t)]
                return (libraries or defined)[0]
            folder = os.path.dirname(folder)
        return None

    def is_program(self, target):
        return not target.startswith("sifmora_")

    def resolve(self, included, beside, angled):
        # "x.h" is looked for beside the file first, <x.h> only on the include path.
        for base in ([] if angled else [beside]) + self.includes:
            path = os.path.normpath(os.path.join(base, included))
            if os.path.isfile(path):
                return path
        return None

    def shown(self, path):
        return os.path.relpath(path, self.root)

    def link_faults(self):
        """Links that break the floors or close a circle, and libraries the build does not add."""
        if not self.built:
            return ["CMakeLists.txt: missing, so the order of the libraries is not known"]
        found = []
        for target in sorted(self.targets, key=lambda t: (self.floors.get(t, len(self.floors)), t)):
            cmake = self.shown(os.path.join(self.targets[target], "CMakeLists.txt"))
            if target not in self.floors:
                found.append("%s: %s is not added by the build" % (cmake, target))
                continue
            for link in self.links.get(target, []):
                if link in self.floors and self.floors[link] >= self.floors[target]:
                    found.append("%s: %s links %s, which is not below it (the build adds it later)"
                                 % (cmake, target, link))
        for circle in self.link_circles():
            found.append("libraries that link each other in a circle: %s" % " -> ".join(circle + circle[:1]))
        return found

    def link_circles(self):
        """The circles of the project's links (graphs.py), each as the shortest path around it
        from its first target by name."""
        graph = {t: sorted(set(l for l in self.links.get(t, []) if l in self.targets)) for t in self.targets}
        groups = circles(graph)
        paths = []
        for group in groups:
            # The shortest way round from the group's first target by name, found breadth first.
            first = min(group)
            came = {first: None}
            todo, last = [first], None
            while todo and last is None:
                node = todo.pop(0)
                if first in graph[node]:
                    last = node
                    break
                for step in graph[node]:
                    if step in group and step not in came:
                        came[step] = node
                        todo.append(step)
            path = []
            while last is not None:
                path.insert(0, last)
                last = came[last]
            paths.append(path)
        return sorted(paths)

    def faults(self):
        found = self.link_faults()
        for folder, _, files in sorted(os.walk(self.src)):
            for name in sorted(files):
                if not is_cpp(name):
                    continue
                path = os.path.join(folder, name)
                shown = self.shown(path)
                target = self.owner_of(path)
                if target is None:
                    found.append("%s: belongs to no target" % shown)
                    continue
                reach = self.closure(target)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included, angled in includes(text):
                    header = self.resolve(included, folder, angled)
                    if header is None or not header.startswith(self.src + os.sep):
                        continue
                    other = self.owner_of(header)
                    if other and other not in reach:
                        written = ("<%s>" if angled else '"%s"') % included
                        found.append("%s includes %s of %s, which %s does not link"
                                     % (shown, written, other, target))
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
