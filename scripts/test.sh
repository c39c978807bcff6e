#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: in an optimised build with
# warnings as errors, and under AddressSanitizer and UndefinedBehaviorSanitizer, where two
# minutes of random real input storm the program on a virtual X server. Then checks the sources
# with shellcheck and clang-tidy, fuzzes the engine, the text display and lumivane-fade's UTF-8
# reading, half a minute each (LUMIVANE_FUZZ_SECONDS), and checks the installation and the
# Debian package.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

build_and_test() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DLUMIVANE_WARNINGS_AS_ERRORS=ON "$@" >/dev/null
    cmake --build "$dir"
    ctest --test-dir "$dir" --output-on-failure --timeout 300
}

build_and_test build/release -DCMAKE_BUILD_TYPE=Release
bash scripts/lint.sh
build_and_test build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVANE_SANITIZE=ON \
    -DLUMIVANE_BUILD_BENCH=OFF
bash scripts/fuzz.sh
bash scripts/package.sh
