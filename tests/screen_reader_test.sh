#!/usr/bin/env bash
# Starts the real program ($1) with accessibility on, in its own X server and session bus with
# the desktop's accessibility bus, and lets screen_reader_test.py read it as a screen reader does.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
# shellcheck source=support/virtual_desktop.sh
source "$here/support/virtual_desktop.sh"
need_python gi Atspi:2.0
run_on_virtual_desktop "$0" "$@"
begin_desktop_test screen-reader

make_fresh_folders program
start_program "${fresh_folders[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1"
# Debian's own Python, which has the GObject bindings of the accessibility library.
/usr/bin/python3 "$here/screen_reader_test.py" || fail "the screen reader did not read what it should"
