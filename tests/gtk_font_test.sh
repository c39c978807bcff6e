#!/usr/bin/env bash
# The window's texts whole in the font a GNOME desktop hands Qt through Qt's GTK platform theme:
# GTK's settings name Cantarell 11, as GNOME's do, and the window's layout test of its texts runs
# at the scale factor given. The theme reads GTK's settings only where it can open a display, so
# this runs on the virtual desktop, though the window is drawn offscreen as in the other runs.
#   gtk_font_test.sh WINDOW_LAYOUT_TEST SCALE_FACTOR
set -euo pipefail
# shellcheck source=support/virtual_desktop.sh
source "$(dirname "$(readlink -f "$0")")/support/virtual_desktop.sh"
layout_test=$1
scale=$2
for package in qt6-gtk-platformtheme fonts-cantarell; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        echo "skipped: $package not installed (./scripts/test.sh installs what the tests need)"
        exit 77
    fi
done
run_on_virtual_desktop "$0" "$@"
begin_desktop_test gtk-font

make_fresh_folders gtk
mkdir -p "$work/gtk/config/gtk-3.0"
printf '[Settings]\ngtk-font-name=Cantarell 11\n' >"$work/gtk/config/gtk-3.0/settings.ini"
env "${fresh_folders[@]}" QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME=gtk3 \
    QT_SCALE_FACTOR="$scale" LUMIVANE_EXPECTED_FONT=Cantarell \
    "$layout_test" everyTextFitsItsControl || fail "a text does not fit in Cantarell at $scale"
