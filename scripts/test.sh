#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in an optimised build with
# warnings as errors, and under AddressSanitizer and UndefinedBehaviorSanitizer, where two
# minutes of random real input storm the program on a virtual X server. Then checks the sources
# with shellcheck and clang-tidy, fuzzes the engine, the text display and lumivane-fade's UTF-8
# reading, half a minute each (LUMIVANE_FUZZ_SECONDS), and checks the installation and the
# Debian package. Everything a test needs is installed first, so a test that skips fails it.
#
# With --quick: the optimised build with warnings as errors and its tests without the desktop
# (ctest -LE desktop); no sanitizer build, no checks of the sources, no fuzzing, no package.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

quick=false
case "${1:-}" in
    "") ;;
    --quick) quick=true ;;
    *)
        echo "usage: $0 [--quick]" >&2
        exit 2
        ;;
esac

# Builds in the folder $1, configured with the further arguments, and runs its tests; the ctest
# arguments come from the array `selection`.
build_and_test() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DLUMIVANE_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
    cmake --build "$dir"
    ctest --test-dir "$dir" --output-on-failure --timeout 300 "${selection[@]}" |
        tee "$dir/ctest.log"
    if grep -q '(Skipped)$' "$dir/ctest.log"; then
        echo "The tests above were skipped, though everything they need is installed." >&2
        exit 1
    fi
}

if $quick; then
    ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_LIBRARIES[@]}"
    selection=(-LE desktop)
    build_and_test build/release -DCMAKE_BUILD_TYPE=Release
    exit 0
fi

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
ensure_editors
selection=()
build_and_test build/release -DCMAKE_BUILD_TYPE=Release
bash scripts/lint.sh
build_and_test build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVANE_SANITIZE=ON \
    -DLUMIVANE_BUILD_BENCH=OFF
bash scripts/fuzz.sh
bash scripts/package.sh
