#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its window.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}"
cmake --preset app >/dev/null
cmake --build --preset app --target lumivane lumivane-fade
exec build/app/window/lumivane
