#!/usr/bin/env bash
# Installs what is missing, builds the engine's fuzz target with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, and fuzzes GenerateFade and SampleFade for a while: 60 seconds, or
# as many as the first argument or LUMIVANE_FUZZ_SECONDS says. It starts from a fresh copy of
# fuzz/corpus in build/fuzz, so new inputs never land in the committed seeds. A crash, leak or
# timeout fails the script and names the input that shows it.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

ensure_packages cmake ninja-build clang-14 libclang-rt-14-dev
seconds=${1:-${LUMIVANE_FUZZ_SECONDS:-60}}

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DLUMIVANE_BUILD_WINDOW=OFF -DLUMIVANE_BUILD_TESTS=OFF \
    -DLUMIVANE_BUILD_BENCH=OFF -DLUMIVANE_BUILD_FUZZ=ON -DLUMIVANE_SANITIZE=ON \
    -DLUMIVANE_WARNINGS_AS_ERRORS=ON >/dev/null
cmake --build build/fuzz --target fade_fuzz

rm -rf build/fuzz/corpus build/fuzz/artifacts
cp -r fuzz/corpus build/fuzz/corpus
mkdir build/fuzz/artifacts
if ! build/fuzz/fuzz/fade_fuzz -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus; then
    echo "The fuzzer found a fault; reproduce it with:" >&2
    ls -1 build/fuzz/artifacts | sed 's|^|    build/fuzz/fuzz/fade_fuzz build/fuzz/artifacts/|' >&2
    exit 1
fi
