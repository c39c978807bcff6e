#!/usr/bin/env bash
# Opens the window under a virtual display and saves what it shows as docs/screenshot.png.
# With --arrows it also switches the guide arrows on (closing the box that explains them) and
# saves docs/screenshot-arrows.png. With --dark it opens the window under GNOME's dark colour
# scheme instead (Debian's GTK 3 platform theme with Adwaita:dark), chooses "Original Fade" and
# previews it, and saves docs/screenshot-dark.png. With --2x it opens the window at scale factor
# 2, as on a high-density screen, and saves docs/screenshot-2x.png.
#
# The window is drawn in the fonts a GNOME user sees: Noto Sans, fontconfig's sans-serif on
# Debian's GNOME, and under the GTK theme GNOME's own Cantarell 11, from GTK's settings.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
# shellcheck source=../tests/support/virtual_desktop.sh
source tests/support/virtual_desktop.sh

shot=plain
case "${1:-}" in
    "") ;;
    --arrows) shot=arrows ;;
    --dark) shot=dark ;;
    --2x) shot=2x ;;
    *)
        echo "usage: $0 [--arrows | --dark | --2x]" >&2
        exit 2
        ;;
esac

# Set up and build once, then take the picture on a virtual desktop of its own.
if [ -z "${LUMIVANE_VIRTUAL_DESKTOP:-}" ]; then
    source scripts/setup.sh
    packages=(xvfb xauth imagemagick x11-utils xdotool fonts-noto-core dbus-daemon)
    [ $shot = dark ] && packages+=(qt6-gtk-platformtheme fonts-cantarell)
    ensure_packages "${BUILD_PACKAGES[@]}" "${packages[@]}"
    cmake --preset app >/dev/null
    cmake --build --preset app --target lumivane
fi
run_on_virtual_desktop "$0" "$@"
begin_desktop_test screenshot

make_fresh_folders program
sed 's/@family@/Noto Sans/' tests/fonts/sans_serif.conf.in >"$work/fonts.conf"
theme=("FONTCONFIG_FILE=$work/fonts.conf")
# The window's frame, menu bar included, as a window manager would leave it.
crop=593x410+48+110
case $shot in
    dark)
        theme+=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
        mkdir -p "$work/program/config/gtk-3.0"
        printf '[Settings]\ngtk-font-name=Cantarell 11\n' \
            >"$work/program/config/gtk-3.0/settings.ini"
        ;;
    2x)
        theme+=(QT_SCALE_FACTOR=2)
        crop=1190x820+94+220
        ;;
esac
# A picture that is not taken afresh must not stay behind to look as if it were.
case $shot in
    plain) rm -f docs/screenshot.png ;;
    arrows) rm -f docs/screenshot.png docs/screenshot-arrows.png ;;
    dark) rm -f docs/screenshot-dark.png ;;
    2x) rm -f docs/screenshot-2x.png ;;
esac

start_program "${fresh_folders[@]}" "${theme[@]}" build/app/window/lumivane
main=$(window_titled Lumivane)
wait_idle 30
case $shot in
    2x)
        import -window root -crop $crop +repage docs/screenshot-2x.png
        ;;
    plain)
        import -window root -crop $crop +repage docs/screenshot.png
        ;;
    arrows)
        import -window root -crop $crop +repage docs/screenshot.png
        # No window manager runs here to give the keyboard focus, so the mouse opens Help.
        xdotool mousemove 141 119 click 1
        wait_idle 30
        xdotool mousemove 170 141 click 1
        box=$(window_titled "Follow The Arrows")
        xdotool windowfocus --sync "$box" key Return
        await 30 "closing the box" no_window_titled "Follow The Arrows"
        wait_idle 30
        import -window root -crop $crop +repage docs/screenshot-arrows.png
        ;;
    dark)
        # A click on the banner gives the window the keyboard: Alt+M, Space picks the first
        # method and Alt+A previews it.
        xdotool mousemove 300 160 click 1
        xdotool windowfocus --sync "$main" key alt+m space alt+a
        wait_idle 30
        import -window root -crop $crop +repage docs/screenshot-dark.png
        ;;
esac
case $shot in
    plain) echo "Saved docs/screenshot.png" ;;
    arrows) echo "Saved docs/screenshot.png and docs/screenshot-arrows.png" ;;
    dark) echo "Saved docs/screenshot-dark.png" ;;
    2x) echo "Saved docs/screenshot-2x.png" ;;
esac
