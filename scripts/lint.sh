#!/usr/bin/env bash
# Installs what is missing and checks the sources by the project's own rules: shellcheck at
# warning level over every shell script; every ./PATH command that the README and docs/ name, which
# must be a script executable in git (scripts/check_doc_commands.sh); then clang-tidy with the
# repository's .clang-tidy over the engine, the window and lumivane-fade, on the compile commands
# of the optimised build (build/release, built first so that Qt's generated files are there).
# clang-tidy takes about two minutes on two cores, nearly all of it in parsing Qt's Widgets headers
# again for each file of the window; the engine and lumivane-fade take a few seconds.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" shellcheck clang-tidy

# The project's own scripts: not those that npm brings into node_modules.
mapfile -t scripts < <(find . -name '*.sh' -not -path './build*' -not -path './.git/*' \
    -not -path '*/node_modules/*' | sort)
shellcheck --severity=warning --external-sources "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts, no warnings"

./scripts/check_doc_commands.sh

cmake --preset release >/dev/null
cmake --build --preset release
run-clang-tidy -p build/release -quiet -j "$(nproc)" "$PWD/(engine/src|window|cli)/[^/]*\.cpp$" \
    >build/clang-tidy.log 2>&1 || {
    grep -E "(error|warning):" build/clang-tidy.log || cat build/clang-tidy.log
    echo "clang-tidy found the above (all of it in build/clang-tidy.log)"
    exit 1
}
echo "clang-tidy: the engine, the window and lumivane-fade keep the rules"
