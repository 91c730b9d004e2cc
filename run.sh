#!/usr/bin/env bash
# Installs what is missing, builds the programs and runs the whole service on this machine: the test
# log-on and room servers on loopback, and the lobby with a demo account (tools/demo/demo.py).
# (-O2: at -O3 GCC 12 reports a false -Wrestrict inside std::string.)
set -euo pipefail
cd "$(dirname "$0")"

usage() {
    cat <<'EOF'
usage: ./run.sh [--bot] [--second] [-- LOBBY WORDS...]
       ./run.sh --no-servers [LOBBY WORDS...]
  (none)        the servers on this machine and the lobby with the demo account; the room
                server's bot joins you at a table
  --second      a second lobby (second demo account, own user data) against the running demo
  --bot         with --second: the bot still joins (else two people play each other)
  --no-servers  only the lobby, with your own settings, for a real service
EOF
}

servers=1
demo_args=()
while [ $# -gt 0 ]; do
    case "$1" in
    --no-servers) servers=0 ;;
    --bot | --second) demo_args+=("$1") ;;
    -h | --help) usage; exit 0 ;;
    --) shift; break ;;
    *) if [ $servers -eq 0 ]; then break; fi
       echo "run.sh: unknown option $1" >&2; usage >&2; exit 2 ;;
    esac
    shift
done
if [ $servers -eq 0 ] && [ ${#demo_args[@]} -gt 0 ]; then
    echo "run.sh: --no-servers runs no demo: ${demo_args[*]} does not go with it" >&2
    exit 2
fi

# The lobby is a desktop program: without a display it would run unseen. Said before anything is built.
if [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: no X display (DISPLAY is not set): run it in a desktop session, or \`xvfb-run ./run.sh\` for a look without a screen" >&2
    exit 1
fi

tools/install-packages.sh
cmake -S . -B build/relwithdebinfo -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZB_TESTS=OFF
cmake --build build/relwithdebinfo -j "$(nproc)" --target demo
if [ $servers -eq 0 ]; then
    exec build/relwithdebinfo/bin/zebulo "$@"
fi
exec python3 tools/demo/demo.py --bin build/relwithdebinfo/bin "${demo_args[@]}" -- "$@"
