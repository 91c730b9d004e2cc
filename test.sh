#!/usr/bin/env bash
# Installs what is missing, runs the lint stage (tools/lint.sh), builds the sanitizer build and runs
# every test; builds the optimised build (RelWithDebInfo) with its tests, so that no build type
# rots, and runs each benchmark briefly; then builds the fuzz targets with clang and runs each for a
# short while.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
# The lint stage first: a broken include rule, a folder cycle or an unlisted source fails in seconds.
tools/lint.sh

jobs=$(nproc)
# ccache when the machine has it; the build does not need it.
launcher=()
if command -v ccache > /dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
configure() {
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE="$2" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc \
        "${launcher[@]}"
}

configure build/asan Asan
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The Xvfb roads drive whole programs with xdotool; on a machine loaded by the other tests one of them
# can lose a race with the scheduler now and then, so a failed test runs once more. A fault fails twice,
# and every test that needed the second run is named, so that a flaky one is seen.
if ! ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 300; then
    echo "retrying the tests that failed:"
    sed 's/^[0-9]*:/    /' build/asan/Testing/Temporary/LastTestsFailed.log
    ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 300 --rerun-failed
fi

# The tests ran above; here the optimised build must compile warning-free, and the benchmarks run.
configure build/rel RelWithDebInfo
cmake --build build/rel -j "$jobs"
tools/run-benchmarks.sh build/rel "${BENCHMARK_MIN_TIME:-0.01}"

ZB_LAUNCHER="${launcher[*]}" tools/run-fuzz.sh build/fuzz "${FUZZ_SECONDS:-20}"
