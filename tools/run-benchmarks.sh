#!/usr/bin/env bash
# Runs every benchmark program of BUILD_DIR, each case REPETITIONS times (3 unless given) for at
# least MIN_TIME seconds each; the figures are printed, not judged. Then one table of each case's
# median ratio to its floor with the spread of its repetitions, against its target, and what its
# floor is (tools/benchmark_table.py).
set -euo pipefail
build_dir=$1
min_time=$2
repetitions=${3:-3}
shopt -s nullglob
benchmarks=("$build_dir"/bin/bench_*)
if [ ${#benchmarks[@]} -eq 0 ]; then
    echo "no benchmark programs in $build_dir/bin" >&2
    exit 1
fi
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for benchmark in "${benchmarks[@]}"; do
    name=$(basename "$benchmark")
    echo "benchmark $name"
    PLATFORM_DISPLAY=headless "$benchmark" --benchmark_min_time="$min_time" \
        --benchmark_repetitions="$repetitions" --benchmark_out="$results/$name.json" --benchmark_out_format=json
done
echo "benchmark programs run: ${#benchmarks[@]}"
python3 "$(dirname "$0")/benchmark_table.py" "$results"/*.json
