#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in an optimised build with
# warnings as errors, and under AddressSanitizer and UndefinedBehaviorSanitizer, where two
# minutes of random real input storm the program on a virtual X server. The engine's and
# lumivane-fade's tests run a third time in a 32-bit x86 build, where size_t has 32 bits. Then
# checks the sources with shellcheck and clang-tidy, fuzzes the engine, the text display and
# lumivane-fade's UTF-8 reading, half a minute each (LUMIVANE_FUZZ_SECONDS), and checks the
# installation and the Debian package. Everything a test needs is installed first, so a test
# that skips fails it. Each build is a preset of CMakePresets.json, in build/PRESET.
#
# With --quick: the optimised build with warnings as errors and its tests without the desktop
# (ctest -LE desktop); no sanitizer build, no 32-bit build, no checks of the sources, no fuzzing,
# no package.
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

# Configures and builds the preset $1 and runs its tests; the ctest arguments come from the
# array `selection`.
build_and_test() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset" "${selection[@]}" | tee "build/$preset/ctest.log"
    if grep -q '(Skipped)$' "build/$preset/ctest.log"; then
        echo "The tests above were skipped, though everything they need is installed." >&2
        exit 1
    fi
}

if $quick; then
    ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_LIBRARIES[@]}"
    selection=(-LE desktop)
    build_and_test release
    exit 0
fi

# Runs a stage and says how long it took, to keep an eye on continuous integration's time.
stages=()
stage() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    stages+=("$(printf '%-34s %5d s' "$name" $((SECONDS - start)))")
}

stage "setup" ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${X86_32_PACKAGES[@]}"
stage "setup of the web editors" ensure_editors
selection=()
stage "optimised build and tests" build_and_test release
stage "shellcheck and clang-tidy" bash scripts/lint.sh
stage "sanitizer build and tests" build_and_test sanitize
stage "32-bit build and tests" build_and_test x86-32
stage "fuzzing" bash scripts/fuzz.sh
stage "package" bash scripts/package.sh
printf '%s\n' "Every stage passed:" "${stages[@]}"
