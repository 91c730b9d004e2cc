#!/usr/bin/env python3
"""Prints one table of the benchmarks' ratios to their floors against their targets.

Reads the JSON files Google Benchmark wrote (--benchmark_out) and lists every case that reports a
floor: `ratio_to_floor` with `target_ratio`, or a time in milliseconds with `target_ms`. Figures only:
nothing is judged by the exit status."""
import json
import sys


def rows(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    for case in data.get("benchmarks", []):
        if case.get("run_type") == "aggregate" and case.get("aggregate_name") != "median":
            continue
        name = case.get("name", "?")
        if "target_ratio" in case and "ratio_to_floor" in case:
            yield name, case["ratio_to_floor"], case["target_ratio"], "x floor"
        elif "target_ms" in case and "ui_thread_ms" in case:
            yield name, case["ui_thread_ms"], case["target_ms"], "ms"


def main(paths):
    table = [row for path in paths for row in rows(path)]
    if not table:
        print("no benchmark reported a floor")
        return 0
    width = max(len(name) for name, *_ in table)
    print(f"{'benchmark'.ljust(width)}  {'now':>9}  {'target':>9}  unit     met")
    for name, now, target, unit in table:
        met = "yes" if now <= target else "no"
        print(f"{name.ljust(width)}  {now:9.3f}  {target:9.3f}  {unit:7}  {met}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
