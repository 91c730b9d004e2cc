#!/usr/bin/env python3
"""Prints one table of the benchmarks' ratios to their floors against their targets.

Reads the JSON files Google Benchmark wrote (--benchmark_out) with several repetitions of each case
and lists every case that reports a floor: `ratio_to_floor` with `target_ratio`, a time in
milliseconds with `target_ms`, or a counter named in TARGETS below, the figures the speed work aims
at. Any other `ratio_to_*` counter is listed with no target. Each row gives the median of the
repetitions, which is what is judged against the target, their spread (the lowest and the highest),
and what its floor is (FLOORS). Figures only: nothing is judged by the exit status."""
import json
import re
import statistics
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

REPLAY = 'the same drawing replayed through plain cairo and pango, same run'
# (case name pattern, counter pattern, what the floor is): the first match names a row's floor.
FLOORS = [
    (r'^BM_(Frame|Lobby)To', r'ratio_to_floor', 'startup_floor: a window of that size filled and lettered '
     'through cairo and pango on the same private X server'),
    (r'^BM_(FrameRepaint|SplitterDragStep)|^(PaintVisibleTables|PageScroll|TableStatus)', r'.', REPLAY),
    (r'^BM_(CopyWholeSurface|FillWholeSurface)', r'ratio_to_floor', 'cairo doing the same copy or fill'),
    (r'^BM_(CopyWholeSurface|FillWholeSurface)', r'ratio_to_memory', 'memcpy / memset of the same bytes'),
    (r'^BM_ReceiveGameListOverLoopback', r'ratio_to_floor', 'a plain socket reading the bytes the same peer '
     'replays'),
    (r'^BM_ReceiveGameListOverLoopback', r'ratio_to_decode', 'decoding the recorded list alone'),
    (r'^BM_MusicStart', r'.', 'a synthesiser player made, started and deleted on a loaded synthesiser'),
    (r'^BM_ChannelRoundTrip', r'ratio_to_relay', 'a raw futex relay with the same six hand-offs over '
     'shared memory'),
    (r'^BM_ChannelRoundTrip', r'ratio_to_pipe', 'a 64-byte pipe round trip through a second process'),
    (r'^BM_ChannelThroughput', r'ratio_to_memcpy', 'memcpy of the same bytes'),
    (r'^BM_RoomRelay', r'ratio_to_sum', 'the channel and the link measured alone, summed'),
    (r'^BM_PostGetDispatch', r'ratio_to_call', 'a direct call of the window procedure'),
    (r'^BM_ListFillAgainstModel', r'ratio_to_model', 'the same rows put into the list model alone'),
    (r'^Link(Echo|Stream)', r'ratio_to_raw_tcp_less_peer', 'a raw TCP echo, less the echo peer\'s own codec time'),
    (r'^Link(Echo|Stream)', r'ratio_to_raw_tcp', 'a raw TCP echo of the same sizes on loopback'),
    (r'^EncodeDecode', r'ratio_to_memcpy', 'memcpy of the same bytes'),
    (r'^BM_MergeGameList|^BM_DecodeAndApply|^Creation', r'.', 'none: an absolute target'),
]


def floor_of(name, key):
    for pattern, counter_pattern, text in FLOORS:
        if re.search(pattern, name) and re.search(counter_pattern, key):
            return text
    return '?'


def counter(case, name):
    if name == 'real_time_ms':
        scale = {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0, 's': 1e3}.get(case.get('time_unit', 'ns'), 1e-6)
        return case['real_time'] * scale if 'real_time' in case else None
    value = case.get(name)
    return value if isinstance(value, (int, float)) else None


def measures(case):
    """The (key, value, target, sense, unit) figures of one run of a case."""
    name = case.get('run_name', case.get('name', '?'))
    if 'target_ratio' in case and 'ratio_to_floor' in case:
        return [('ratio_to_floor', case['ratio_to_floor'], case['target_ratio'], 'max', 'x floor')]
    if 'target_ms' in case and 'ui_thread_ms' in case:
        return [('ui_thread_ms', case['ui_thread_ms'], case['target_ms'], 'max', 'ms')]
    found = []
    for pattern, key, sense, target, unit in TARGETS:
        value = counter(case, key)
        if re.search(pattern, name) and value is not None:
            found.append((key, value, target, sense, unit))
    if found:
        return found
    return [(key, case[key], None, None, 'x') for key in sorted(case)
            if key.startswith('ratio_to_') and isinstance(case[key], (int, float))]


def rows(paths):
    """One row per case and figure: the values of every repetition, in the order run."""
    table = {}
    for path in paths:
        with open(path, encoding='utf-8') as f:
            data = json.load(f)
        for case in data.get('benchmarks', []):
            if case.get('run_type') == 'aggregate' or case.get('error_occurred'):
                continue
            name = case.get('run_name', case.get('name', '?'))
            for key, value, target, sense, unit in measures(case):
                row = table.setdefault((name, key), {'values': [], 'target': target, 'sense': sense,
                                                     'unit': unit})
                row['values'].append(value)
    return table


def main(paths):
    table = rows(paths)
    if not table:
        print('no benchmark reported a floor')
        return 0
    labels = {(name, key): name if key in ('ratio_to_floor', 'ui_thread_ms') or key.endswith('_ms')
              or key.startswith('us_per') else f'{name} {key}' for name, key in table}
    width = max(len(label) for label in labels.values())
    print(f"{'benchmark'.ljust(width)}  {'median':>9}  {'spread':>19}  {'n':>2}  {'target':>9}  unit     met  floor")
    for (name, key), row in table.items():
        values = row['values']
        median = statistics.median(values)
        spread = f'{min(values):.3f}-{max(values):.3f}'
        target = row['target']
        if target is None:
            bound, met = '-', '-'
        else:
            met = 'yes' if (median <= target if row['sense'] == 'max' else median >= target) else 'no'
            bound = f"{'<=' if row['sense'] == 'max' else '>='}{target:.3f}"
        print(f"{labels[(name, key)].ljust(width)}  {median:9.3f}  {spread:>19}  {len(values):>2}  {bound:>9}  "
              f"{row['unit']:7}  {met:3}  {floor_of(name, key)}")
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
