#!/usr/bin/env python3
"""The include check on a small tree of its own: a clean tree passes, each broken rule is found."""
import os
import sys
import tempfile
import unittest

import check_includes

RULES = """\
platform/base: platform/base
platform/user: platform/base
               platform/user
frame:         platform frame lobby/core/loaders lobby/logon/Records.h
"""


class TreeCase(unittest.TestCase):
    """A small tree of its own with the rules above."""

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


class CheckIncludesTest(TreeCase):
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


class FolderCycleTest(TreeCase):
    """The folders' includes as a graph: a ladder passes, any round of folders fails."""

    RULES = "lobby: lobby platform\nplatform: platform\n"

    def setUp(self):
        super().setUp()
        self.rules = {"lobby": ["lobby", "platform"], "platform": ["platform"]}

    def test_a_ladder_has_no_cycle(self):
        self.write("lobby/app/App.cpp", '"lobby/room/Room.h"', '"lobby/core/Core.h"')
        self.write("lobby/room/Room.h", '"lobby/core/Core.h"', '"Beside.h"')
        self.write("lobby/core/Core.h", '"platform/base/Types.h"', '"lobby/core/Other.h"')
        self.write("platform/base/Types.h", "<cstdint>")
        self.assertEqual([], check_includes.cycles(self.root, self.rules))

    def test_each_round_of_folders_is_one_problem(self):
        # Two rounds: app -> room -> logon -> app, and core <-> core/wire; the rules allow them all.
        self.write("lobby/app/App.cpp", '"lobby/room/Room.h"')
        self.write("lobby/room/Room.cpp", '"lobby/logon/Logon.h"')
        self.write("lobby/logon/Logon.cpp", '"lobby/app/App.h"', '"lobby/core/Core.h"')
        self.write("lobby/core/Core.h", '"lobby/core/wire/Wire.h"')
        self.write("lobby/core/wire/Wire.h", '"lobby/core/Core.h"')
        self.write("lobby/top/Top.cpp", '"lobby/app/App.h"')  # on the round, not in it
        self.assertEqual([], check_includes.check(self.root, self.rules))
        problems = check_includes.cycles(self.root, self.rules)
        self.assertEqual(2, len(problems), problems)
        self.assertIn("lobby/app <-> lobby/logon <-> lobby/room", problems[0] + problems[1])
        self.assertIn("lobby/core <-> lobby/core/wire", problems[0] + problems[1])
        self.assertNotIn("lobby/top", "".join(problems))

    def test_the_program_fails_on_a_cycle(self):
        with open(os.path.join(self.root, "rules.txt"), "w", encoding="utf-8") as rules:
            rules.write(self.RULES)
        arguments = ["", self.root, os.path.join(self.root, "rules.txt")]
        self.write("lobby/a/A.h", '"lobby/b/B.h"')
        self.write("lobby/b/B.h", '"platform/base/Types.h"')
        self.assertEqual(0, check_includes.main(arguments))
        self.write("lobby/b/B.h", '"lobby/a/A.h"')
        self.assertEqual(1, check_includes.main(arguments))

    def test_a_long_chain_needs_no_deep_recursion(self):
        steps = sys.getrecursionlimit() + 10
        for step in range(steps):
            self.write(f"lobby/f{step}/F.h", f'"lobby/f{step + 1}/F.h"')
        self.write(f"lobby/f{steps}/F.h", '"lobby/f0/F.h"')
        problems = check_includes.cycles(self.root, self.rules)
        self.assertEqual(1, len(problems))
        self.assertEqual(steps + 1, problems[0].count("lobby/f"))


class TreeRulesTest(TreeCase):
    """The tree's own table keeps the frame a ladder: the core never reaches up into the panel."""

    def setUp(self):
        super().setUp()
        here = os.path.dirname(os.path.abspath(__file__))
        self.rules = check_includes.read_rules(os.path.join(here, "rules.txt"))

    def test_the_frame_core_may_not_include_the_panel_but_the_start_up_may(self):
        self.write("frame/core/QuilletDlg.cpp", '"frame/base/BuiltInPanel.h"', '"frame/panels/RightViewDlg.h"')
        self.write("frame/panels/RightViewDlg.cpp", '"frame/core/Quillet.h"')
        self.write("frame/app/QuilletWndApp.cpp", '"frame/core/MainFrame.h"', '"frame/panels/BuiltInPanel.h"')
        problems = check_includes.check(self.root, self.rules)
        self.assertEqual(2, len(problems), problems)
        self.assertTrue(problems[0].startswith("frame/core/QuilletDlg.cpp:2: includes frame/panels/RightViewDlg.h"))
        self.assertTrue(problems[1].startswith("frame/panels/RightViewDlg.cpp:1: includes frame/core/Quillet.h"))


if __name__ == "__main__":
    unittest.main()
