#!/usr/bin/env bash
# Runs every benchmark program of BUILD_DIR once, each case for at least MIN_TIME seconds: a smoke
# run that shows they still start, measure and end; the figures are printed, not judged.
set -euo pipefail
build_dir=$1
min_time=$2
shopt -s nullglob
benchmarks=("$build_dir"/bin/bench_*)
if [ ${#benchmarks[@]} -eq 0 ]; then
    echo "no benchmark programs in $build_dir/bin" >&2
    exit 1
fi
for benchmark in "${benchmarks[@]}"; do
    echo "benchmark $(basename "$benchmark")"
    PLATFORM_DISPLAY=headless "$benchmark" --benchmark_min_time="$min_time"
done
echo "benchmark programs run: ${#benchmarks[@]}"
