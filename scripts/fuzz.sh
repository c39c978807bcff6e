#!/usr/bin/env bash
# Installs what is missing, builds the fuzz targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, and fuzzes each for a while: fade_fuzz (GenerateFade and
# SampleFade), display_fuzz (how the text area cuts a text for its display), utf8_fuzz
# (lumivane-fade's check of UTF-8) and formats_fuzz (lumivane-fade's writer of every format),
# 30 seconds each,
# or as many as the first argument or LUMIVANE_FUZZ_SECONDS says. Each starts from a fresh copy
# of its seeds in fuzz/corpus, so new inputs never land in the committed seeds. A crash, leak or
# timeout fails the script and names the input that shows it.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" clang libclang-rt-dev
seconds=${1:-${LUMIVANE_FUZZ_SECONDS:-30}}

# Only the fuzz targets are built.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fade_fuzz display_fuzz utf8_fuzz formats_fuzz

for target in fade display utf8 formats; do
    corpus=build/fuzz/corpus/$target
    artifacts=build/fuzz/artifacts/$target/
    rm -rf "$corpus" "$artifacts"
    mkdir -p build/fuzz/corpus "$artifacts"
    cp -r "fuzz/corpus/$target" "$corpus"
    if ! "build/fuzz/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus"; then
        echo "The fuzzer found a fault; reproduce it with:" >&2
        ls -1 "$artifacts" | sed "s|^|    build/fuzz/fuzz/${target}_fuzz $artifacts|" >&2
        exit 1
    fi
done
