#!/usr/bin/env bash
# Starts the real program ($1) with accessibility on, in its own X server and session bus with
# the desktop's accessibility bus, and lets screen_reader_test.py read it as a screen reader does.
set -euo pipefail

if [ -z "${LUMIVANE_SCREEN_READER_INSIDE:-}" ]; then
    export LUMIVANE_SCREEN_READER_INSIDE=1
    exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" \
        dbus-run-session -- bash "$0" "$@"
fi

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" 2>/dev/null &
app=$!
trap 'kill $app 2>/dev/null || true' EXIT
# Debian's own Python, which has the GObject bindings of the accessibility library.
/usr/bin/python3 "$(dirname "$(readlink -f "$0")")/screen_reader_test.py"
