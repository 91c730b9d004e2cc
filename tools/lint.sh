#!/usr/bin/env bash
# The lint stage, before any build: the include rules with the folder-cycle check, every .cpp in
# some CMakeLists, flake8 over the Python of tools/ and tests/, shellcheck over the scripts, and
# clang-format in dry-run over the C++ files changed since the merge base with main.
#
# ZB_LINT_CLANG_FORMAT=1 switches the format check on (it stays off until the tree has been
# formatted once); ZB_LINT_BASE names what "changed" is measured against (default: main).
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

mapfile -t scripts < <(git ls-files '*.sh')
step "shellcheck" shellcheck "${scripts[@]}"

# shellcheck disable=SC2317 # run through step
format_changed() {
    local base=${ZB_LINT_BASE:-main}
    local merge_base
    if ! merge_base=$(git merge-base HEAD "$base" 2> /dev/null); then
        echo "no merge base with $base: nothing to compare"
        return 0
    fi
    local files=()
    mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$merge_base" -- \
        '*.h' '*.hpp' '*.cpp' '*.cc' '*.c')
    if [ "${#files[@]}" -eq 0 ]; then
        return 0
    fi
    "$(command -v clang-format-14 || command -v clang-format)" --dry-run --Werror "${files[@]}"
}
if [ "${ZB_LINT_CLANG_FORMAT:-0}" = 1 ]; then
    step "clang-format (changed files)" format_changed
else
    echo "lint: clang-format: off (ZB_LINT_CLANG_FORMAT=1 switches it on)"
fi

exit "$failed"
