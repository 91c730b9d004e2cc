#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the lobby.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZB_TESTS=OFF
cmake --build build/release -j "$(nproc)"
exec build/release/bin/zebulo "$@"
