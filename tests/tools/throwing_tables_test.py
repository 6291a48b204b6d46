#!/usr/bin/env python3
"""Checks tools/throwing-tables.py on the forms a Qt hash container can take: listed as a type,
an alias, a template argument or a typedef's name, not in comments, strings, includes or names
that only begin alike (qHash, QHashFunctions in an include, QSettings); the exit code says
whether it listed one."""
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "tools", "throwing-tables.py")

spec = importlib.util.spec_from_file_location("throwing_tables", SCRIPT)
tables = importlib.util.module_from_spec(spec)
spec.loader.exec_module(tables)

CASES = [
    # (source, the containers listed)
    ("QHash<QString, int> names;\n", ["QHash"]),
    ("static const QSet<QString> words = {\"a\"};\n", ["QSet"]),
    ("using Table = QMultiHash<int, int>;\n", ["QMultiHash"]),
    ("std::vector<QSet<int>> groups;\nQVariantHash h;\n", ["QSet", "QVariantHash"]),
    ("#include <QHash>\n#include <QHashFunctions>\nsize_t h = qHash(s, 0);\nQSettings s;\n", []),
    ('// QHash<QString, int> old;\n/* QSet */\nconst char* t = "QHash";\n', []),
    ("std::unordered_map<QString, int, NameHash> t;\nstruct QHashLike {};\n", []),
]


class ThrowingTables(unittest.TestCase):
    def test_each_form(self):
        for source, names in CASES:
            with self.subTest(source=source):
                self.assertEqual([name for _, name in tables.hash_containers(source)], names)

    def test_lines_and_exit_code(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a.cpp")
            with open(path, "w", encoding="utf-8") as f:
                f.write("// a table\n\nQSet<int> s;\n")
            self.assertEqual(tables.hash_containers(open(path, encoding="utf-8").read()), [(3, "QSet")])
            self.assertEqual(tables.main([folder]), 1)
            with open(path, "w", encoding="utf-8") as f:
                f.write("std::unordered_set<int> s;\n")
            self.assertEqual(tables.main([folder]), 0)


if __name__ == "__main__":
    unittest.main()
