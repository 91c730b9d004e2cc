#!/usr/bin/env bash
# Installs what is missing, runs the lint stage (tools/lint.sh), builds the sanitizer build and runs
# every test, with leak checking on for the programs listed below; builds the optimised build
# (RelWithDebInfo), so that no build type rots, and runs each benchmark briefly; then builds the
# fuzz targets with clang and runs each for a short while. Every stage prints how long it took.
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

stage_start=$SECONDS
stage() {
    echo "stage $1: $((SECONDS - stage_start)) s"
    stage_start=$SECONDS
}
stage lint

sanitizers=$PWD/tools/sanitizers
# Leaks are errors; only what outside libraries keep for the life of the process is suppressed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$sanitizers/leak-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# run_tests BUILD_DIR [CTEST_OPTION...]: runs the tests. The Xvfb roads drive whole programs with
# xdotool, and several headless roads start real peer processes; on a machine loaded by the other
# tests one of them can lose a race with the scheduler now and then, so a failed test runs once
# more. A fault fails twice. Every test that needed the second run is named, the ones that drive no
# real X display apart, so that a flaky one is seen and mended.
run_tests() {
    local build_dir=$1
    shift
    if ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 300 "$@"; then
        return 0
    fi
    local failed=() display=() headless=() name
    mapfile -t failed < <(sed 's/^[0-9]*://' "$build_dir/Testing/Temporary/LastTestsFailed.log")
    mapfile -t display < <(tools/ctest_select.py "$build_dir" --label display || true)
    for name in "${failed[@]}"; do
        if ! printf '%s\n' "${display[@]}" | grep -qxF -- "$name"; then
            headless+=("$name")
        fi
    done
    echo "retrying the tests that failed:"
    printf '    %s\n' "${failed[@]}"
    if [ ${#headless[@]} -gt 0 ]; then
        echo "of them, these drive no real X display (a race there is a fault to find):"
        printf '    %s\n' "${headless[@]}"
    fi
    ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 300 --rerun-failed
}

configure build/asan Asan
cmake --build build/asan -j "$jobs"
stage "sanitizer build"
# The programs whose tests (and the programs they start) run with leak checking on; the others'
# tests run with it off until each has been run leak-checked once and mended where it leaks.
leak_programs=(test_platform_ipc test_platform_user test_lobby_core_channel test_lobby_core_link
    test_components_jarnic test_components_yixmodule test_lobby_update test_lobby_services_im
    test_lobby_room_frames test_frame_core test_frame_update_road test_frame_xvfb
    test_frame_usermenu_xvfb)
leak_tests=$(tools/ctest_select.py build/asan --index --programs "${leak_programs[@]}")
other_tests=$(tools/ctest_select.py build/asan --index --invert --programs "${leak_programs[@]}")
run_tests build/asan -I "$leak_tests"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 run_tests build/asan -I "$other_tests"
stage "sanitizer tests"

# The optimised build: it must compile warning-free, and the benchmarks run.
configure build/rel RelWithDebInfo
cmake --build build/rel -j "$jobs"
stage "optimised build"
tools/run-benchmarks.sh build/rel "${BENCHMARK_MIN_TIME:-0.01}"
stage benchmarks

ZB_LAUNCHER="${launcher[*]}" tools/run-fuzz.sh build/fuzz "${FUZZ_SECONDS:-20}"
stage fuzz
