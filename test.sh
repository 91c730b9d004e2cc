#!/usr/bin/env bash
# Installs what is missing, runs the lint stage (tools/lint.sh), builds the sanitizer build and runs
# every test with leak checking on; builds the threaded programs with ThreadSanitizer and runs their
# tests; builds the optimised build (RelWithDebInfo), so that no build
# type rots, lists its Debian package, runs its headless tests and each benchmark briefly; then
# builds the fuzz targets with
# clang and runs each for a short while. Every stage prints how long it took.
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
# xdotool through a real X server; on a machine loaded by the other tests one of them can lose a
# race with the window manager or the server now and then, so a failed test of the label `display`
# runs once more, and a fault fails twice. Every test that needed the second run is named, so that a
# flaky one is seen and mended. A headless test that fails is not run again: it is a fault to find,
# a race in the program or the test, and it fails the run; only a failure that is the leak
# checker's own crash (tools/ctest_select.py --checker-crashed) runs once more, named.
# run_failed holds the names of the tests that failed the last run_tests for good.
run_failed=()
# What each failed test said of its failure, a few lines each, printed again at the very end: a long
# run's output may be kept only in part, and the names alone do not tell a fault from a flake.
failure_notes=$(mktemp)
trap 'rm -f "$failure_notes"' EXIT
note_failures() {
    local build_dir=$1
    shift
    [ $# -gt 0 ] || return 0
    tools/ctest_select.py "$build_dir" --failure-lines "$@" >> "$failure_notes" || true
}
run_tests() {
    local build_dir=$1
    shift
    run_failed=()
    if ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 300 "$@"; then
        return 0
    fi
    local failed=() retried=() headless=() name
    local -A display=() crashed=()
    mapfile -t failed < <(sed 's/^[0-9]*://' "$build_dir/Testing/Temporary/LastTestsFailed.log")
    note_failures "$build_dir" "${failed[@]}"
    while read -r name; do
        display[$name]=1
    done < <(tools/ctest_select.py "$build_dir" --label display || true)
    while read -r name; do
        crashed[$name]=1
    done < <(tools/ctest_select.py "$build_dir" --checker-crashed || true)
    for name in "${failed[@]}"; do
        if [ -n "${display[$name]:-}" ]; then
            retried+=("$name")
        elif [ -n "${crashed[$name]:-}" ]; then
            echo "the leak checker itself crashed at the end of $name: it runs once more"
            retried+=("$name")
        else
            headless+=("$name")
        fi
    done
    local status=0
    if [ ${#headless[@]} -gt 0 ]; then
        echo "failed, not retried (they drive no real X display):"
        printf '    %s\n' "${headless[@]}"
        run_failed+=("${headless[@]}")
        status=1
    fi
    if [ ${#retried[@]} -gt 0 ]; then
        echo "retrying the failed tests that drive a real X display or crashed the leak checker:"
        printf '    %s\n' "${retried[@]}"
        if ! ctest --test-dir "$build_dir" --output-on-failure -j "$jobs" --timeout 300 \
            -I "$(tools/ctest_select.py "$build_dir" --index --names "${retried[@]}")"; then
            local again=()
            mapfile -t again < <(sed 's/^[0-9]*://' "$build_dir/Testing/Temporary/LastTestsFailed.log")
            run_failed+=("${again[@]}")
            echo "(the second run)" >> "$failure_notes"
            note_failures "$build_dir" "${again[@]}"
            status=1
        fi
    fi
    return "$status"
}

configure build/asan Asan
cmake --build build/asan -j "$jobs"
stage "sanitizer build"
# A failed stage of tests does not stop the run: every stage's failures are shown, then it fails.
failures=0
# Only the end of a long run's output may be kept: each stage that failed is named again there.
failed_stages=()
fail() {
    failures=1
    failed_stages+=("$1")
}
# Every test runs leak-checked, and so do the programs it starts: a leak report in a test's output
# fails it (cmake/Zebulo.cmake).
run_tests build/asan || fail "sanitizer tests: ${run_failed[*]}"
stage "sanitizer tests"

# The threaded programs under ThreadSanitizer: the platform's synchronisation objects and threads,
# the channel and its worker, the message loop and the thread queues, the instant-messaging thread,
# the downloads and the sound mixer. The build has only these programs and what they start, so that
# it stays short; its suppressions name outside libraries only, each with its reason.
tsan_programs=(test_platform_ipc test_platform_sys test_platform_user test_lobby_core_channel
    test_lobby_services_im test_components_jarnic test_frame_downloads test_frame_media)
configure build/tsan Tsan
cmake --build build/tsan -j "$jobs" --target "${tsan_programs[@]}"
stage "thread-checking build"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$sanitizers/thread-suppressions.txt \
    run_tests build/tsan -I "$(tools/ctest_select.py build/tsan --index --programs "${tsan_programs[@]}")" ||
    fail "thread-checking tests: ${run_failed[*]}"
stage "thread-checking tests"

# The optimised build: it must compile warning-free, its headless tests pass (what works only at
# the sanitizer build's speed or layout shows here), and the benchmarks run.
configure build/rel RelWithDebInfo
cmake --build build/rel -j "$jobs"
stage "optimised build"
# The Debian package of the optimised build's install (cmake/Install.cmake): made, its control
# record and its contents listed.
debian_package() {
    rm -rf build/rel/package
    cpack --config build/rel/CPackConfig.cmake -G DEB -B "$PWD/build/rel/package" > /dev/null &&
        dpkg-deb --info build/rel/package/*.deb && dpkg-deb --contents build/rel/package/*.deb
}
debian_package || fail "Debian package"
stage "Debian package"
run_tests build/rel -L headless || fail "optimised tests: ${run_failed[*]}"
stage "optimised tests"
tools/run-benchmarks.sh build/rel "${BENCHMARK_MIN_TIME:-0.01}"
stage benchmarks

ZB_LAUNCHER="${launcher[*]}" tools/run-fuzz.sh build/fuzz "${FUZZ_SECONDS:-20}" || fail fuzz
stage fuzz
if [ "$failures" -ne 0 ]; then
    if [ -s "$failure_notes" ]; then
        echo "what the failed tests said (each test's telling lines; a retried one twice):"
        head -c 12000 "$failure_notes"
    fi
    echo "failed stages:"
    printf '    %s\n' "${failed_stages[@]}"
fi
exit "$failures"
