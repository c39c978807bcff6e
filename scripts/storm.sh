#!/usr/bin/env bash
# Installs what is missing, builds the program with AddressSanitizer and UndefinedBehaviorSanitizer
# (the test command's second build) and storms it with random real input on a virtual X server:
#   scripts/storm.sh [SECONDS] [SEED]
# 600 seconds by default. The storm prints its seed; given again, it replays the same events.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --target lumivane
exec bash tests/storm_test.sh build/sanitize/window/lumivane "${1:-600}" ${2:+"$2"}
