#!/usr/bin/env bash
# Installs what is missing, builds the program and opens its window. It builds everything that
# `cmake --install build/app` installs, the manual pages and the compressed documents too, so
# that the install without a package can follow it. With --build it stops there.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

case "${1:-}" in
    "" | --build) ;;
    *)
        echo "usage: $0 [--build]" >&2
        exit 2
        ;;
esac
ensure_packages "${BUILD_PACKAGES[@]}"
cmake --preset app >/dev/null
cmake --build --preset app
[ "${1:-}" = --build ] && exit 0
exec build/app/window/lumivane
