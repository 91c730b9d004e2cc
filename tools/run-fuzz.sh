#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in BUILD_DIR and runs each for SECONDS on its seed corpus,
# with leak detection on. Every library is built with the fuzzer's coverage instrumentation; a
# target that loads the build's libraries while libFuzzer sees its harness as the only module (they
# carry none) fails the run. A target whose tested code is all linked into it has one module.
# ZB_LAUNCHER may name compiler launcher options (ccache).
set -euo pipefail
build_dir=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
read -r -a launcher <<< "${ZB_LAUNCHER:-}"
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Asan -DZB_FUZZ=ON -DZB_TESTS=OFF \
    -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 "${launcher[@]}" > /dev/null
cmake --build "$build_dir" -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$root/tools/sanitizers/leak-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export PLATFORM_DISPLAY=headless
# A window session of the run's own: the targets' windows are not found by other programs of this
# machine, nor theirs by the targets.
export PLATFORM_SESSION="fuzz$$"
shopt -s nullglob
targets=("$build_dir"/bin/fuzz_*)
failed=0
for target in "${targets[@]}"; do
    name=$(basename "$target")
    corpus="$root/fuzz/corpus/${name#fuzz_}"
    work=$(mktemp -d)
    log=$(mktemp)
    [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
    echo "fuzzing $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" > "$log" 2>&1; then
        cat "$log"
        failed=1
    else
        modules=$(sed -n 's/^INFO: Loaded \([0-9]*\) modules.*/\1/p' "$log" | head -n 1)
        grep -m 1 '^INFO: Loaded' "$log" || true
        tail -n 2 "$log"
        # One module is right only for a target that loads none of the build's libraries.
        if [ "${modules:-0}" -lt 2 ] && ldd "$target" | grep -q "$(cd "$build_dir" && pwd)/bin/"; then
            echo "$name: the libraries it tests carry no coverage instrumentation" >&2
            failed=1
        fi
    fi
    rm -rf "$work" "$log"
done
echo "fuzz targets run: ${#targets[@]}"
exit "$failed"
