#!/usr/bin/env python3
"""Reads [RecentGameUser] of a user options INI as an ordinary INI reader does (configparser, GBK)
and prints, GBK-encoded, one "Item%d=...|ItemName%d=..." line a row, in key order."""
import configparser
import sys

parser = configparser.ConfigParser(interpolation=None)
parser.optionxform = str
parser.read(sys.argv[1], encoding="gbk")
section = parser["RecentGameUser"] if parser.has_section("RecentGameUser") else {}
out = sys.stdout.buffer
out.write(b"keys=%d\n" % len(section))
for i in range(20):
    if "Item%d" % i in section:
        line = "Item%d=%s|ItemName%d=%s\n" % (i, section["Item%d" % i], i, section.get("ItemName%d" % i, ""))
        out.write(line.encode("gbk"))
