#!/usr/bin/env python3
"""The source-list check on a small tree of its own."""
import os
import tempfile
import unittest

import check_sources


class CheckSourcesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text=""):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)

    def test_each_way_of_listing_counts(self):
        self.write("lobby/room/CMakeLists.txt", "zb_library(lobby_room SOURCES\n    Room.cpp\n"
                                                "    ${CMAKE_CURRENT_SOURCE_DIR}/Other.cpp)\n")
        self.write("lobby/room/Room.cpp")
        self.write("lobby/room/Other.cpp")
        self.write("frame/CMakeLists.txt",
                   "zb_library(frame_core SOURCES core/Quillet.cpp)\n"
                   "file(GLOB panels CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/panels/*.cpp)\n")
        self.write("frame/core/Quillet.cpp")
        self.write("frame/panels/RightView.cpp")
        self.write("fuzz/room/CMakeLists.txt", "foreach(f Seat Chat)\n"
                                               "    zb_fuzz_target(fuzz_${f} SOURCES Room${f}Fuzz.cpp)\nendforeach()\n")
        self.write("fuzz/room/RoomSeatFuzz.cpp")
        self.write("docs/Example.cpp")  # outside the roots
        self.assertEqual([], check_sources.unlisted(self.root))

    def test_a_file_nobody_lists_is_found(self):
        self.write("lobby/room/CMakeLists.txt", "zb_library(lobby_room SOURCES Room.cpp)  # Forgotten.cpp\n")
        self.write("lobby/room/Room.cpp")
        self.write("lobby/room/Forgotten.cpp")        # only in a comment
        self.write("lobby/room/RoomExtra.cpp")        # a longer name is not the listed one
        self.write("lobby/room/parts/Room.cpp")       # the same name one folder down
        self.write("frame/CMakeLists.txt", "file(GLOB core CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp)\n")
        self.write("frame/core/deeper/Deep.cpp")      # the glob is of one folder
        self.assertEqual(["frame/core/deeper/Deep.cpp", "lobby/room/Forgotten.cpp", "lobby/room/RoomExtra.cpp",
                          "lobby/room/parts/Room.cpp"], check_sources.unlisted(self.root))
        self.assertEqual(1, check_sources.main(["", self.root]))


if __name__ == "__main__":
    unittest.main()
