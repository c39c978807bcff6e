#!/usr/bin/env bash
# Starts the real program ($1) with accessibility on, in its own X server and session bus with
# the desktop's accessibility bus, and lets screen_reader_test.py read it as a screen reader does.
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/support/virtual_desktop.sh"
run_on_virtual_desktop "$0" "$@"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" 2>/dev/null &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
# Debian's own Python, which has the GObject bindings of the accessibility library.
/usr/bin/python3 "$(dirname "$(readlink -f "$0")")/screen_reader_test.py"
