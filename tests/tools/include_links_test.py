#!/usr/bin/env python3
"""Checks tools/include-links.py: a copy of the project's src/ with one include that reaches past
its library's links fails, naming the file and the header; small trees show which links count
(through other libraries, a folder's own library, a library of a subfolder)."""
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


# Three libraries in a row (low <- mid <- top) and a windows library in top's subfolder.
TREE = {
    "src/low/CMakeLists.txt": "add_library(sifmora_low STATIC low.cpp)\n"
                              "target_include_directories(sifmora_low PUBLIC ${CMAKE_SOURCE_DIR}/src)\n",
    "src/low/low.h": "#pragma once\n",
    "src/low/low.cpp": '#include "low/low.h"\n',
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

    def test_the_project_passes_and_a_pool_file_including_the_smart_engine_fails(self):
        shutil.copytree(os.path.join(PROJECT, "src"), os.path.join(self.dir, "src"))
        self.assertEqual(check(self.dir), (0, ""))
        batch = os.path.join(self.dir, "src", "pool", "batch.cpp")
        with open(batch, encoding="utf-8") as f:
            text = f.read()
        with open(batch, "w", encoding="utf-8") as f:
            f.write('#include "smart/calculator.h"\n' + text)
        code, out = check(self.dir)
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines(), ['src/pool/batch.cpp includes "smart/calculator.h" of sifmora_smart, '
                                            'which sifmora_pool does not link'])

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
        ]
        for name, included, said in cases:
            with self.subTest(name=name, included=included):
                shutil.rmtree(os.path.join(self.dir, "src"), ignore_errors=True)
                write(self.dir, TREE)
                path = os.path.join(self.dir, name)
                with open(path, "a", encoding="utf-8") as f:
                    f.write('#include "%s"\n' % included)
                code, out = check(self.dir)
                self.assertEqual(code, 1)
                self.assertEqual(len(out.splitlines()), 1, out)
                self.assertTrue(out.startswith(said), out)

    def test_a_file_of_no_target_fails(self):
        write(self.dir, TREE)
        write(self.dir, {"src/loose.cpp": '#include "low/low.h"\n'})
        self.assertEqual(check(self.dir), (1, "src/loose.cpp: belongs to no target\n"))


if __name__ == "__main__":
    unittest.main()
