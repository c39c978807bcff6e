#!/usr/bin/env bash
# Opens the window under a virtual display and saves what it shows as docs/screenshot.png.
# With --arrows it also switches the guide arrows on (closing the box that explains them) and
# saves docs/screenshot-arrows.png. With --dark it opens the window under GNOME's dark colour
# scheme instead (Debian's GTK 3 platform theme with Adwaita:dark), chooses "Original Fade" and
# previews it, and saves docs/screenshot-dark.png.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
# shellcheck source=../tests/support/virtual_desktop.sh
source tests/support/virtual_desktop.sh

shot=plain
case "${1:-}" in
    "") ;;
    --arrows) shot=arrows ;;
    --dark) shot=dark ;;
    *)
        echo "usage: $0 [--arrows | --dark]" >&2
        exit 2
        ;;
esac

# Set up and build once, then take the picture on a virtual desktop of its own.
if [ -z "${LUMIVANE_VIRTUAL_DESKTOP:-}" ]; then
    source scripts/setup.sh
    packages=(xvfb xauth imagemagick x11-utils xdotool fonts-dejavu-core dbus-daemon)
    [ $shot = dark ] && packages+=(qt6-gtk-platformtheme)
    ensure_packages "${BUILD_PACKAGES[@]}" "${packages[@]}"
    cmake --preset app >/dev/null
    cmake --build --preset app --target lumivane
fi
run_on_virtual_desktop "$0" "$@"
begin_desktop_test screenshot

theme=()
if [ $shot = dark ]; then
    theme=(QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark)
fi
# A picture that is not taken afresh must not stay behind to look as if it were.
case $shot in
    plain) rm -f docs/screenshot.png ;;
    arrows) rm -f docs/screenshot.png docs/screenshot-arrows.png ;;
    dark) rm -f docs/screenshot-dark.png ;;
esac

make_fresh_folders program
start_program "${fresh_folders[@]}" "${theme[@]}" build/app/window/lumivane
main=$(window_titled Lumivane)
wait_idle 30
# The window's frame, menu bar included, as a window manager would leave it.
crop=593x410+48+110
case $shot in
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
esac
