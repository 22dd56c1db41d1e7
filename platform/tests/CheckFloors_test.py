"""The floors check on small trees: what it finds, and that the test fails on it."""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "CheckFloors.py")
sys.path.insert(0, os.path.dirname(SCRIPT))
import CheckFloors  # noqa: E402

FLOORS = [
    ("platform", ["platform"], []),
    ("common", ["common"], ["platform"]),
    ("libs", ["libs"], ["common"]),
    ("program", ["program"], ["libs"]),
    ("top", ["program/top", "program/Ventana"], ["program"]),
]

# Every floor in its place: an include by a path from an include folder, one beside the file,
# a header from outside, and a unit whose header and body include each other.
CLEAN = {
    "platform/runtime/Text.h": '#include <QString>\n',
    "platform/runtime/Text.cpp": '#include "Text.h"\n#include "Version.h"\n',
    "common/Comun.h": '#include "runtime/Text.h"\n',
    "common/Comun.cpp": '#include "Comun.h"\n',
    "libs/a/A.h": '#include "Comun.h"\n',
    "libs/a/A.cpp": '#include "A.h"\n#include "B.h"\n',
    "libs/a/B.h": '#pragma once\n',
    "libs/a/B.cpp": '#include "B.h"\n',
    "program/Main.cpp": '#include "A.h"\n',
    "program/top/Top.cpp": '#include "../Main.h"\n#include "Ventana.h"\n',
    "program/Main.h": '',
    "program/Ventana.h": '#pragma once\n',
    "common/Hoja.h": '#pragma once\n',
    "program/top/Hoja.h": '#pragma once\n',
}


def tree(files):
    folder = tempfile.TemporaryDirectory()
    for path, text in files.items():
        full = os.path.join(folder.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
    return folder


class FloorsCheck(unittest.TestCase):
    def check(self, files, report_only=()):
        with tree(files) as root:
            return CheckFloors.check(root, FLOORS, list(report_only))

    def test_a_tree_in_its_floors_passes(self):
        self.assertEqual(self.check(CLEAN), ([], []))

    def test_an_include_of_a_higher_floor_fails(self):
        cases = [
            ("common/Comun.cpp", '#include "B.h"\n', "common/Comun.cpp:2", "common does not stand on libs"),
            ("libs/a/B.cpp", '#include "top/Hoja.h"\n', "libs/a/B.cpp:2", "libs does not stand on top"),
            # A unit placed apart from its folder is on its own floor.
            ("program/Main.cpp", '#include "Ventana.h"\n', "program/Main.cpp:2", "program does not stand on top"),
            ("platform/runtime/Text.cpp", '#include "../../common/Hoja.h"\n', "platform/runtime/Text.cpp:3",
             "platform does not stand on common"),
        ]
        for path, line, where, why in cases:
            with self.subTest(path=path):
                files = dict(CLEAN)
                files[path] += line
                failing, reported = self.check(files)
                self.assertEqual(len(failing), 1, failing)
                self.assertIn(where, failing[0])
                self.assertIn(why, failing[0])
                self.assertEqual(reported, [])

    def test_a_circle_of_units_fails(self):
        # A.cpp includes B.h; B's body including A's header closes the circle through two units.
        files = dict(CLEAN)
        files["libs/a/B.cpp"] += '#include "A.h"\n'
        failing, _ = self.check(files)
        self.assertEqual(len(failing), 1, failing)
        self.assertTrue(failing[0].startswith("circle of libs/a/A, libs/a/B:"), failing[0])
        self.assertIn('libs/a/A.cpp:2: #include "B.h"', failing[0])
        self.assertIn('libs/a/B.cpp:2: #include "A.h"', failing[0])

    def test_a_longer_circle_fails_once(self):
        files = dict(CLEAN)
        files["libs/a/C.h"] = '#include "A.h"\n'
        files["libs/a/B.h"] = '#include "C.h"\n'
        failing, _ = self.check(files)
        self.assertEqual(len(failing), 1, failing)
        self.assertTrue(failing[0].startswith("circle of libs/a/A, libs/a/B, libs/a/C:"), failing[0])

    def test_breaches_of_a_folder_reported_only_do_not_fail(self):
        files = dict(CLEAN)
        files["program/Main.cpp"] += '#include "Ventana.h"\n'
        files["libs/a/B.cpp"] += '#include "A.h"\n'
        failing, reported = self.check(files, report_only=["program", "libs/a/B"])
        self.assertEqual(failing, [])
        self.assertEqual(len(reported), 2, reported)

    def test_tests_and_benchmarks_are_not_looked_at(self):
        files = dict(CLEAN)
        files["common/tests/Comun_test.cpp"] = '#include "Main.h"\n'
        files["libs/a/bench/A_bench.cpp"] = '#include "Main.h"\n'
        self.assertEqual(self.check(files), ([], []))

    def test_a_name_found_in_two_folders_is_the_nearest(self):
        # The library's own B.h, not the program's: nothing climbs.
        files = dict(CLEAN)
        files["program/B.h"] = '#pragma once\n'
        files["libs/b/X.cpp"] = '#include "B.h"\n'
        self.assertEqual(self.check(files), ([], []))
        files["libs/b/X.cpp"] = '#include "program/B.h"\n'
        self.assertEqual(len(self.check(files)[0]), 1)

    def test_a_file_outside_the_floors_fails(self):
        files = dict(CLEAN)
        files["herramientas/Gen.cpp"] = ''
        failing, _ = self.check(files)
        self.assertEqual(failing, ["herramientas/Gen.cpp: stands on no floor"])

    def test_a_floor_on_an_unknown_floor_is_refused(self):
        with tree(CLEAN) as root, self.assertRaises(ValueError):
            CheckFloors.check(root, FLOORS + [("otro", ["otro"], ["nadie"])], [])


class FloorsTest(unittest.TestCase):
    """The script as ctest runs it, with the tree's own floors."""

    def run_on(self, files):
        with tree(files) as root:
            return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)

    def test_exit_status(self):
        base = {
            "platform/runtime/Text.h": '#pragma once\n',
            "common/Comun.h": '#include "runtime/Text.h"\n',
            "libs/a/A.h": '#include "Comun.h"\n',
            "libs/a/A.cpp": '#include "A.h"\n',
            "libs/a/B.h": '#include "A.h"\n',
        }
        self.assertEqual(self.run_on(base).returncode, 0)
        upward = dict(base, **{"platform/runtime/Text.cpp": '#include "Comun.h"\n'})
        run = self.run_on(upward)
        self.assertEqual(run.returncode, 1, run.stdout)
        self.assertIn('platform/runtime/Text.cpp:1: #include "Comun.h"', run.stdout)
        circle = dict(base, **{"libs/a/A.cpp": '#include "A.h"\n#include "B.h"\n'})
        run = self.run_on(circle)
        self.assertEqual(run.returncode, 1, run.stdout)
        self.assertIn("circle of libs/a/A, libs/a/B", run.stdout)


if __name__ == "__main__":
    unittest.main()
