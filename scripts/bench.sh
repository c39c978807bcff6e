#!/usr/bin/env bash
# Installs what is missing, builds optimised and runs the measurements: the engine's benchmark,
# the window's benchmark on Qt's offscreen platform, the real program's peak memory over a
# Generate of a million characters under Xvfb, and lumivane-fade's every format as whole
# processes beside cat, toilet and lolcat. Arguments go to the two Google benchmarks, such as --benchmark_min_time=0.5 or
# --benchmark_filter=1000000.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" toilet lolcat time
cmake --preset release >/dev/null
cmake --build --preset release --target engine_bench window_bench lumivane lumivane-fade
build/release/bench/engine_bench "$@"
build/release/bench/window_bench "$@"
bash bench/peak_memory.sh build/release/window/lumivane
/usr/bin/python3 bench/cli_bench.py build/release/cli/lumivane-fade
