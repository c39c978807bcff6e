#!/usr/bin/env bash
# Opens the window under a virtual display and saves what it shows as docs/screenshot.png.
# With --arrows it also switches the guide arrows on (closing the box that explains them) and
# saves docs/screenshot-arrows.png.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" xvfb xauth imagemagick x11-utils xdotool fonts-dejavu-core
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLUMIVANE_BUILD_TESTS=OFF -DLUMIVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build/app --target lumivane

mkdir -p docs
export LUMIVANE_SHOT_ARROWS=${1:-}
xvfb-run --auto-servernum --server-args="-screen 0 800x600x24" bash -c '
    build/app/window/lumivane &
    app=$!
    for _ in $(seq 50); do
        xdotool search --name "^Lumivane$" >/dev/null 2>&1 && break
        sleep 0.2
    done
    sleep 1
    import -window root -crop 593x410+48+110 +repage docs/screenshot.png
    if [ "$LUMIVANE_SHOT_ARROWS" = "--arrows" ]; then
        # No window manager runs here to give the keyboard focus, so the mouse opens Help.
        xdotool mousemove 141 119 click 1
        sleep 0.5
        xdotool mousemove 170 141 click 1
        sleep 1
        import -window root /tmp/lumivane-arrows-box.png
        box=$(xdotool search --name "^Follow The Arrows$" | head -n 1)
        xdotool windowfocus --sync "$box" key Return
        sleep 1
        import -window root -crop 593x410+48+110 +repage docs/screenshot-arrows.png
    fi
    kill $app
'
echo "Saved docs/screenshot.png"
