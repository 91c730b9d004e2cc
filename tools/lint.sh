#!/usr/bin/env bash
# The lint stage, before any build: the include rules with the folder-cycle check, every .cpp in
# some CMakeLists, flake8 over the Python of tools/ and tests/, shellcheck over the scripts,
# desktop-file-validate over the desktop entry, and clang-format in dry-run over every C++ file of
# the tree (a clean clone has nothing "changed", so the whole tree is what is checked; it takes a
# few seconds).
set -euo pipefail
cd "$(dirname "$0")/.."

failed=0
step() {
    local name=$1
    shift
    if "$@"; then
        echo "lint: $name: ok"
    else
        echo "lint: $name: FAILED"
        failed=1
    fi
}

python=$(command -v python3)
step "include rules and folder cycles" "$python" tools/include_rules/check_includes.py .
step "every .cpp in a CMakeLists" "$python" tools/lint/check_sources.py .

mapfile -t python_files < <(git ls-files 'tools/*.py' 'tests/*.py')
step "flake8" flake8 "${python_files[@]}"

# The scripts: every .sh, and the CI's entry script, which has no ending.
mapfile -t scripts < <(git ls-files '*.sh' '.ci/*')
step "shellcheck" shellcheck "${scripts[@]}"

# The desktop entry the install puts in the menu.
mapfile -t desktop_entries < <(git ls-files '*.desktop')
step "desktop-file-validate" desktop-file-validate "${desktop_entries[@]}"

# shellcheck disable=SC2317 # run through step
format_tree() {
    local files=()
    mapfile -t files < <(git ls-files '*.h' '*.hpp' '*.cpp' '*.cc' '*.c')
    printf '%s\0' "${files[@]}" |
        xargs -0 -P "$(nproc)" -n 64 "$(command -v clang-format-14 || command -v clang-format)" --dry-run --Werror
}
step "clang-format" format_tree

exit "$failed"
