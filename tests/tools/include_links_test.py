#!/usr/bin/env python3
"""Checks tools/include-links.py: a copy of the project passes, and each way of reaching past the
links fails in it (an include in quotes or angle brackets, in a source or a header of any
suffix, or a link the floors do not allow), naming the file and the header or the link; small
trees show which links count (through other libraries, a folder's own library, a library of a
subfolder) and which order of the libraries the build sets."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.normpath(os.path.join(HERE, "..", ".."))
SCRIPT = os.path.join(PROJECT, "tools", "include-links.py")


def check(root):
    done = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
    return done.returncode, done.stdout


def write(root, files):
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


# Three libraries in a row (low <- mid <- top), added in that order, and a windows library in
# top's subfolder; a function's body is not run where it is defined.
TREE = {
    "CMakeLists.txt": "set(MODULES low mid)\nfunction(helper name)\n  add_executable(${name} x.cpp)\nendfunction()\n"
                      "foreach(m IN LISTS MODULES)\n  add_subdirectory(src/${m})\nendforeach()\n"
                      "add_subdirectory(src/top)\nadd_subdirectory(tests/top)\n",
    "src/low/CMakeLists.txt": "add_library(sifmora_low STATIC low.cpp)\n"
                              "target_include_directories(sifmora_low PUBLIC ${CMAKE_SOURCE_DIR}/src)\n",
    "src/low/low.h": "#pragma once\n",
    "src/low/low.cpp": '#include "low/low.h"\n// #include "top/top.h"\n/*\n#include <top/top.h>\n*/\n',
    "src/mid/CMakeLists.txt": "file(GLOB MID CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)\n"
                              "add_library(sifmora_mid STATIC ${MID})\n"
                              "# a comment that names sifmora_top (\n"
                              "target_link_libraries(sifmora_mid PUBLIC sifmora_low Qt6::Core)\n",
    "src/mid/mid.h": '#pragma once\n#include "low/low.h"\n',
    "src/mid/mid.cpp": '#include "mid.h"\n',
    "src/top/CMakeLists.txt": "add_library(sifmora_top STATIC top.cpp top.h)\n"
                              "target_link_libraries(sifmora_top\n  PRIVATE sifmora_mid)\nadd_subdirectory(windows)\n"
                              "add_executable(topprogram main.cpp)\ntarget_link_libraries(topprogram PRIVATE sifmora_top)\n",
    "src/top/top.h": "#pragma once\n",
    "src/top/top.cpp": '#include "top/top.h"\n#include "low/low.h"\n#include <QString>\n#include "nowhere.h"\n',
    "src/top/main.cpp": '#include "top/top.h"\n#include "mid/mid.h"\n',
    "src/top/windows/CMakeLists.txt": "add_library(sifmora_top_windows STATIC window.cpp)\n"
                                      "target_link_libraries(sifmora_top_windows PUBLIC sifmora_top)\n",
    "src/top/windows/window.h": '#pragma once\n#include "top/top.h"\n',
    "src/top/windows/window.cpp": '#include "top/windows/window.h"\n',
}


class IncludeLinks(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def test_the_project_passes_and_each_reach_past_the_links_fails(self):
        def prepend(name, text):
            def edit(root):
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    old = f.read()
                write(root, {name: text + old})
            return edit

        def link_pool_to_the_engine(root):
            prepend("src/pool/batch.cpp", "#include <smart/calculator.h>\n")(root)
            path = os.path.join(root, "src", "pool", "CMakeLists.txt")
            with open(path, encoding="utf-8") as f:
                text = f.read()
            linked = text.replace("target_link_libraries(sifmora_pool PUBLIC sifmora_common",
                                  "target_link_libraries(sifmora_pool PUBLIC sifmora_common sifmora_smart")
            self.assertNotEqual(linked, text)
            write(root, {"src/pool/CMakeLists.txt": linked})

        cases = [
            # (what is done, how, what the check says)
            ("quoted include", prepend("src/pool/batch.cpp", '#include "smart/calculator.h"\n'),
             ['src/pool/batch.cpp includes "smart/calculator.h" of sifmora_smart, which sifmora_pool does not link']),
            ("angle include", prepend("src/pool/batch.cpp", "#include <smart/calculator.h>\n"),
             ["src/pool/batch.cpp includes <smart/calculator.h> of sifmora_smart, which sifmora_pool does not link"]),
            ("new .hpp header", lambda root: write(root, {"src/pool/bridge.hpp": "#pragma once\n#include <smart/calculator.h>\n"}),
             ["src/pool/bridge.hpp includes <smart/calculator.h> of sifmora_smart, which sifmora_pool does not link"]),
            ("the engine linked, then included", link_pool_to_the_engine,
             ["src/pool/CMakeLists.txt: sifmora_pool links sifmora_smart, which is not below it (the build adds it later)",
              "libraries that link each other in a circle: sifmora_pool -> sifmora_smart -> sifmora_pool"]),
        ]
        for what, edit, said in cases:
            with self.subTest(what):
                shutil.rmtree(self.dir, ignore_errors=True)
                shutil.copytree(os.path.join(PROJECT, "src"), os.path.join(self.dir, "src"))
                shutil.copy(os.path.join(PROJECT, "CMakeLists.txt"), self.dir)
                self.assertEqual(check(self.dir), (0, ""))
                edit(self.dir)
                code, out = check(self.dir)
                self.assertEqual(code, 1)
                self.assertEqual(out.splitlines(), said)

    def test_links_count_directly_and_through_other_libraries(self):
        write(self.dir, TREE)
        self.assertEqual(check(self.dir), (0, ""))

    def test_an_include_past_the_links_is_named(self):
        cases = [
            # (file, include added, what the check says)
            ("src/low/low.cpp", "mid/mid.h", 'src/low/low.cpp includes "mid/mid.h" of sifmora_mid, which sifmora_low'),
            ("src/low/low.h", "top/top.h", 'src/low/low.h includes "top/top.h" of sifmora_top, which sifmora_low'),
            ("src/top/top.cpp", "top/windows/window.h",
             'src/top/top.cpp includes "top/windows/window.h" of sifmora_top_windows, which sifmora_top'),
            ("src/mid/mid.cpp", "../top/top.h", 'src/mid/mid.cpp includes "../top/top.h" of sifmora_top, which sifmora_mid'),
            ("src/top/windows/window.cpp", "top/main.cpp",
             'src/top/windows/window.cpp includes "top/main.cpp" of topprogram, which sifmora_top_windows'),
            ("src/low/low.cpp", "<mid/mid.h>", "src/low/low.cpp includes <mid/mid.h> of sifmora_mid, which sifmora_low"),
            ("src/low/low.hh", "<top/top.h>", "src/low/low.hh includes <top/top.h> of sifmora_top, which sifmora_low"),
            ("src/low/low.inl", "top/top.h", 'src/low/low.inl includes "top/top.h" of sifmora_top, which sifmora_low'),
            ("src/low/low.hxx", "top/top.h", 'src/low/low.hxx includes "top/top.h" of sifmora_top, which sifmora_low'),
            ("src/mid/more.cc", "<top/top.h>", "src/mid/more.cc includes <top/top.h> of sifmora_top, which sifmora_mid"),
            ("src/mid/more.cxx", "top/top.h", 'src/mid/more.cxx includes "top/top.h" of sifmora_top, which sifmora_mid'),
        ]
        for name, included, said in cases:
            with self.subTest(name=name, included=included):
                shutil.rmtree(self.dir, ignore_errors=True)
                write(self.dir, TREE)
                path = os.path.join(self.dir, name)
                with open(path, "a", encoding="utf-8") as f:
                    f.write("#include %s\n" % (included if included.startswith("<") else '"%s"' % included))
                code, out = check(self.dir)
                self.assertEqual(code, 1)
                self.assertEqual(len(out.splitlines()), 1, out)
                self.assertTrue(out.startswith(said), out)

    def test_links_keep_the_floors_the_build_sets(self):
        cases = [
            # (what is done, files changed, what the check says)
            ("the build adds mid first", {"CMakeLists.txt": TREE["CMakeLists.txt"].replace("low mid", "mid low")},
             ["src/mid/CMakeLists.txt: sifmora_mid links sifmora_low, which is not below it (the build adds it later)"]),
            ("low links top", {"src/low/CMakeLists.txt": TREE["src/low/CMakeLists.txt"] + "target_link_libraries(sifmora_low PUBLIC sifmora_top)\n"},
             ["src/low/CMakeLists.txt: sifmora_low links sifmora_top, which is not below it (the build adds it later)",
              "libraries that link each other in a circle: sifmora_low -> sifmora_top -> sifmora_mid -> sifmora_low"]),
            ("low links itself", {"src/low/CMakeLists.txt": TREE["src/low/CMakeLists.txt"] + "target_link_libraries(sifmora_low PUBLIC sifmora_low)\n"},
             ["src/low/CMakeLists.txt: sifmora_low links sifmora_low, which is not below it (the build adds it later)",
              "libraries that link each other in a circle: sifmora_low -> sifmora_low"]),
            ("a library the build does not add", {"src/loose/CMakeLists.txt": "add_library(sifmora_loose STATIC loose.cpp)\n", "src/loose/loose.cpp": ""},
             ["src/loose/CMakeLists.txt: sifmora_loose is not added by the build"]),
        ]
        for what, files, said in cases:
            with self.subTest(what):
                shutil.rmtree(self.dir, ignore_errors=True)
                write(self.dir, TREE)
                write(self.dir, files)
                code, out = check(self.dir)
                self.assertEqual(code, 1)
                self.assertEqual(out.splitlines(), said)

    def test_a_tree_without_the_build_file_fails(self):
        write(self.dir, {k: v for k, v in TREE.items() if k != "CMakeLists.txt"})
        self.assertEqual(check(self.dir), (1, "CMakeLists.txt: missing, so the order of the libraries is not known\n"))

    def test_a_file_of_no_target_fails(self):
        write(self.dir, TREE)
        write(self.dir, {"src/loose.cpp": '#include "low/low.h"\n'})
        self.assertEqual(check(self.dir), (1, "src/loose.cpp: belongs to no target\n"))


if __name__ == "__main__":
    unittest.main()
