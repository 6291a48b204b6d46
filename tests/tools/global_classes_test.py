#!/usr/bin/env python3
"""Checks tools/global-classes.py on the forms a class can take: listed when defined outside any
named or unnamed namespace, not for forward declarations, enums, local classes or text in
comments and strings; the exit code says whether it listed one."""
import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "global-classes.py")

spec = importlib.util.spec_from_file_location("global_classes", SCRIPT)
classes = importlib.util.module_from_spec(spec)
spec.loader.exec_module(classes)

CASES = [
    # (source, the names listed)
    ("class A {\n};\n", ["A"]),
    ("struct B : public QObject, private C<D> {\n    int x;\n};\n", ["B"]),
    ("class E final : public QDialog {\n};\n", ["E"]),
    ("template <class T>\nclass F {\n};\n", ["F"]),
    ("union G {\n    int i;\n};\n", ["G"]),
    ('extern "C" {\nstruct H {\n};\n}\n', ["H"]),
    ("namespace dialogs {\nclass A {\n};\n}  // namespace dialogs\n", []),
    ("namespace a::b {\nstruct A {\n};\n}\n", []),
    ("namespace {\nclass Local {\n};\n}  // namespace\n", []),
    ("class QWidget;\nstruct Ahead;\nnamespace x { class Y; }\n", []),
    ("enum class Kind { A, B };\nenum Old : int { C };\n", []),
    ("void f() {\n    struct Step {\n        int n;\n    };\n}\n", []),
    ('// class Commented {\n/* struct Block { */\nconst char* t = "class Text {";\nchar c = \'{\';\n', []),
    ('auto s = R"(class Raw { )";\nint n = 1\'000;\nclass After {\n};\n', ["After"]),
    ("#define OPEN {\nnamespace n {\nclass Inside {\n};\n}\nclass Outside {\n};\n", ["Outside"]),
    ("namespace n {\nclass A {\n    class Nested {\n    };\n};\n}\nstruct Last {\n};\n", ["Last"]),
    # Whatever stands before the name: a macro, an attribute, alignas.
    ("class Q_DECL_EXPORT Exported {\n};\n", ["Exported"]),
    ("class [[nodiscard]] Kept final {\n};\n", ["Kept"]),
    ("struct EXPORT_API(x) alignas(8) Aligned : Base {\n};\n", ["Aligned"]),
    ("class ALLCAPS {\n};\nstruct Type variable{};\n", ["ALLCAPS"]),
    # Specialisations: of a class of ours, listed; of std's, or a class of a namespace named with
    # it, not in the global namespace.
    ("template <>\nclass Special<int> {\n};\n", ["Special"]),
    ("template <class T>\nstruct Partial<T*> : Base<T> {\n};\n", ["Partial"]),
    ("template <>\nstruct std::hash<Key> {\n};\nstruct ns::Defined {\n};\n", []),
]


class GlobalClasses(unittest.TestCase):
    def test_each_form(self):
        for source, names in CASES:
            with self.subTest(source=source):
                self.assertEqual([name for _, _, name in classes.global_classes(source)], names)

    def test_lines_and_exit_code(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a.h")
            with open(path, "w", encoding="utf-8") as f:
                f.write("#pragma once\n\nnamespace n {\nclass In {\n};\n}\n\nclass Out : public In {\n};\n")
            listed = subprocess.run([sys.executable, SCRIPT, folder], capture_output=True, text=True)
            self.assertEqual(listed.returncode, 1)
            self.assertEqual(listed.stdout, "%s:8: class Out is in the global namespace\n" % path)
            with open(path, "w", encoding="utf-8") as f:
                f.write("namespace n {\nclass Out {\n};\n}\n")
            clean = subprocess.run([sys.executable, SCRIPT, folder], capture_output=True, text=True)
            self.assertEqual((clean.returncode, clean.stdout), (0, ""))

    def test_every_header_and_source_suffix_is_read(self):
        suffixes = (".h", ".hpp", ".hh", ".hxx", ".inl", ".cpp", ".cc", ".cxx")
        with tempfile.TemporaryDirectory() as folder:
            for n, suffix in enumerate(suffixes):
                with open(os.path.join(folder, "f%d%s" % (n, suffix)), "w", encoding="utf-8") as f:
                    f.write("class Out%d {\n};\n" % n)
            with open(os.path.join(folder, "notes.txt"), "w", encoding="utf-8") as f:
                f.write("class NotCode {\n};\n")
            listed = subprocess.run([sys.executable, SCRIPT, folder], capture_output=True, text=True)
            self.assertEqual(listed.returncode, 1)
            self.assertEqual(sorted(listed.stdout.splitlines()),
                             sorted("%s:1: class Out%d is in the global namespace" % (os.path.join(folder, "f%d%s" % (n, s)), n)
                                    for n, s in enumerate(suffixes)))


if __name__ == "__main__":
    unittest.main()
