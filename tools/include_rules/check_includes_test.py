#!/usr/bin/env python3
"""The include check on a small tree of its own: a clean tree passes, each broken rule is found."""
import os
import tempfile
import unittest

import check_includes

RULES = """\
platform/base: platform/base
platform/user: platform/base
               platform/user
frame:         platform frame lobby/core/loaders lobby/logon/Records.h
"""


class CheckIncludesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        with open(os.path.join(self.root, "rules.txt"), "w", encoding="utf-8") as rules:
            rules.write(RULES)
        self.rules = check_includes.read_rules(os.path.join(self.root, "rules.txt"))

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, *includes):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as source:
            source.write("".join(f"#include {name}\n" for name in includes))

    def test_a_tree_that_keeps_the_rules_passes(self):
        self.write("platform/base/Types.h", "<cstdint>")
        self.write("platform/user/User.cpp", '"platform/user/User.h"', '"platform/base/Types.h"', '"Local.h"')
        self.write("frame/core/Main.cpp", '"lobby/core/loaders/ComponentLoader.h"', '"lobby/logon/Records.h"')
        self.write("tests/AnyTest.cpp", '"lobby/app/App.h"')  # no row: unchecked
        self.assertEqual([], check_includes.check(self.root, self.rules))

    def test_each_broken_rule_is_found_with_its_line(self):
        self.write("platform/base/Types.cpp", '"platform/base/Types.h"', '"platform/user/User.h"')
        self.write("platform/user/User.cpp", '"lobby/core/settings/GlobalSettings.h"')
        self.write("frame/core/Main.cpp", '"lobby/logon/LogonLink.h"', '"lobby/core/loadersX/A.h"')
        problems = check_includes.check(self.root, self.rules)
        self.assertEqual(4, len(problems), problems)
        self.assertTrue(problems[0].startswith("frame/core/Main.cpp:1: includes lobby/logon/LogonLink.h"))
        self.assertTrue(problems[1].startswith("frame/core/Main.cpp:2: includes lobby/core/loadersX/A.h"))
        self.assertTrue(problems[2].startswith("platform/base/Types.cpp:2: includes platform/user/User.h"))
        self.assertIn("which platform/user may not", problems[3])

    def test_the_program_fails_on_a_broken_rule(self):
        self.write("platform/base/Types.h", '"frame/core/Main.h"')
        self.assertEqual(1, check_includes.main(["", self.root, os.path.join(self.root, "rules.txt")]))
        self.write("platform/base/Types.h", '"platform/base/Other.h"')
        self.assertEqual(0, check_includes.main(["", self.root, os.path.join(self.root, "rules.txt")]))


if __name__ == "__main__":
    unittest.main()
