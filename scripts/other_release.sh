#!/usr/bin/env bash
# Builds and tests this checkout, with its changes, on the other Debian release than the
# machine's (Debian 13 on Debian 12, Debian 12 on Debian 13), or on the one that the first
# argument names (bookworm or trixie), in a root of its own (scripts/debian_root.sh): the
# optimised build with warnings as errors and every test, the desktop's included, shellcheck and
# clang-tidy, and the package with lintian, made twice and compared (./scripts/test.sh --core).
# With --setup, only makes the root, brings it up to date and installs what that needs.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh
source scripts/debian_root.sh

setup_only=false
if [ "${1:-}" = --setup ]; then
    setup_only=true
    shift
fi
codename=${1:-$(other_debian_codename)}
case $codename in
    bookworm | trixie) ;;
    *)
        echo "usage: $0 [--setup] [bookworm|trixie]" >&2
        exit 2
        ;;
esac

ensure_debian_root "$codename"
sync_into_debian_root "$codename"
if $setup_only; then
    in_debian_root "$codename" bash scripts/test.sh --setup
else
    echo "$(debian_name "$codename") in $(debian_root_folder "$codename")"
    in_debian_root "$codename" bash scripts/test.sh --core
fi
