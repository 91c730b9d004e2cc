#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build and runs every test, then runs each fuzz
# target for a short while.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh

jobs=$(nproc)
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Asan -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 300

tools/run-fuzz.sh build/fuzz "${FUZZ_SECONDS:-20}"
