#!/usr/bin/env bash
# Installs what is missing, builds the programs and starts the lobby. (-O2: at -O3 GCC 12 reports a
# false -Wrestrict inside std::string.)
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
cmake -S . -B build/relwithdebinfo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZB_TESTS=OFF
cmake --build build/relwithdebinfo -j "$(nproc)"
exec build/relwithdebinfo/bin/zebulo "$@"
