#!/usr/bin/env python3
"""Prints one table of the benchmarks' ratios to their floors against their targets.

Reads the JSON files Google Benchmark wrote (--benchmark_out) and lists every case that reports a
floor: `ratio_to_floor` with `target_ratio`, a time in milliseconds with `target_ms`, or a counter
named in TARGETS below, the figures the speed work aims at. Any other `ratio_to_*` counter is listed
with no target. Figures only: nothing is judged by the exit status."""
import json
import re
import sys

# (case name pattern, counter, 'max' or 'min', target, unit): 'max' is met at or below the target,
# 'min' at or above it.
TARGETS = [
    (r'^BM_ChannelRoundTrip64', 'ratio_to_relay', 'max', 1.3, 'x relay'),
    (r'^LinkEcho/4091', 'ratio_to_raw_tcp', 'min', 0.7, 'of tcp'),
    (r'^LinkStream/4091/', 'ratio_to_raw_tcp', 'min', 0.7, 'of tcp'),
    (r'^BM_MergeGameList', 'us_per_server', 'max', 2.0, 'us'),
    (r'^BM_DecodeAndApplyTheUsersOfARoomWarm', 'us_per_user', 'max', 0.3, 'us'),
    (r'^CreationWarm', 'real_time_ms', 'max', 100.0, 'ms'),
]


def counter(case, name):
    if name == 'real_time_ms':
        scale = {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0, 's': 1e3}.get(case.get('time_unit', 'ns'), 1e-6)
        return case['real_time'] * scale if 'real_time' in case else None
    return case.get(name)


def rows(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    for case in data.get("benchmarks", []):
        if case.get("run_type") == "aggregate" and case.get("aggregate_name") != "median":
            continue
        if case.get("error_occurred"):
            continue
        name = case.get("name", "?")
        if "target_ratio" in case and "ratio_to_floor" in case:
            yield name, case["ratio_to_floor"], case["target_ratio"], "max", "x floor"
            continue
        if "target_ms" in case and "ui_thread_ms" in case:
            yield name, case["ui_thread_ms"], case["target_ms"], "max", "ms"
            continue
        targeted = False
        for pattern, key, sense, target, unit in TARGETS:
            value = counter(case, key)
            if re.search(pattern, name) and value is not None:
                targeted = True
                yield name, value, target, sense, unit
        if not targeted:
            for key in sorted(k for k in case if k.startswith("ratio_to_") and isinstance(case[k], (int, float))):
                yield f"{name} {key}", case[key], None, None, "x"


def main(paths):
    table = [row for path in paths for row in rows(path)]
    if not table:
        print("no benchmark reported a floor")
        return 0
    width = max(len(name) for name, *_ in table)
    print(f"{'benchmark'.ljust(width)}  {'now':>9}  {'target':>9}  unit     met")
    for name, now, target, sense, unit in table:
        if target is None:
            print(f"{name.ljust(width)}  {now:9.3f}  {'-':>9}  {unit:7}  -")
            continue
        met = now <= target if sense == "max" else now >= target
        bound = f"{'<=' if sense == 'max' else '>='}{target:.3f}"
        print(f"{name.ljust(width)}  {now:9.3f}  {bound:>9}  {unit:7}  {'yes' if met else 'no'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
