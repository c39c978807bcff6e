#!/usr/bin/env bash
# Opens the window under a virtual display and saves what it shows as docs/screenshot.png.
# With --arrows it also switches the guide arrows on (closing the box that explains them) and
# saves docs/screenshot-arrows.png. With --dark it opens the window under GNOME's dark colour
# scheme instead (Debian's GTK 3 platform theme with Adwaita:dark), chooses "Original Fade" and
# previews it, and saves docs/screenshot-dark.png.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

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

packages=(xvfb xauth imagemagick x11-utils xdotool fonts-dejavu-core dbus-daemon)
[ $shot = dark ] && packages+=(qt6-gtk-platformtheme)
ensure_packages "${BUILD_PACKAGES[@]}" "${packages[@]}"
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLUMIVANE_BUILD_TESTS=OFF -DLUMIVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build/app --target lumivane

mkdir -p docs
if [ $shot = dark ]; then
    export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
fi
export LUMIVANE_SHOT=$shot
# A picture that is not taken afresh must not stay behind to look as if it were.
case $shot in
    plain) rm -f docs/screenshot.png ;;
    arrows) rm -f docs/screenshot.png docs/screenshot-arrows.png ;;
    dark) rm -f docs/screenshot-dark.png ;;
esac
xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" dbus-run-session -- bash -c '
    set -euo pipefail
    build/app/window/lumivane 2>/dev/null &
    app=$!
    trap "kill $app 2>/dev/null || true" EXIT
    for _ in $(seq 50); do
        xdotool search --name "^Lumivane$" >/dev/null 2>&1 && break
        sleep 0.2
    done
    xdotool search --name "^Lumivane$" >/dev/null 2>&1 ||
        { echo "screenshot: the window did not appear" >&2; exit 1; }
    sleep 1
    # The window'\''s frame, menu bar included, as a window manager would leave it.
    crop="593x410+48+110"
    case $LUMIVANE_SHOT in
    plain)
        import -window root -crop $crop +repage docs/screenshot.png
        ;;
    arrows)
        import -window root -crop $crop +repage docs/screenshot.png
        # No window manager runs here to give the keyboard focus, so the mouse opens Help.
        xdotool mousemove 141 119 click 1
        sleep 0.5
        xdotool mousemove 170 141 click 1
        sleep 1
        box=$(xdotool search --name "^Follow The Arrows$")
        xdotool windowfocus --sync "${box%%$'\''\n'\''*}" key Return
        sleep 1
        import -window root -crop $crop +repage docs/screenshot-arrows.png
        ;;
    dark)
        # A click on the banner gives the window the keyboard: Alt+M, Space picks the first
        # method and Alt+A previews it.
        xdotool mousemove 300 160 click 1
        sleep 0.3
        xdotool key alt+m space alt+a
        sleep 1
        import -window root -crop $crop +repage docs/screenshot-dark.png
        ;;
    esac
'
case $shot in
    plain) echo "Saved docs/screenshot.png" ;;
    arrows) echo "Saved docs/screenshot.png and docs/screenshot-arrows.png" ;;
    dark) echo "Saved docs/screenshot-dark.png" ;;
esac
