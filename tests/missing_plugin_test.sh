#!/bin/sh
# Starts the program given as $1 where Qt finds no platform plugin at all (a qt.conf beside a
# copy of it points Qt's plugins at an empty folder) and with a plugin name Qt does not know: it
# must name the plugin, and for Wayland's the Debian package that brings it, in one sentence,
# and fail.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/plugins"
cp "$1" "$folder/lumivane"
printf '[Paths]\nPlugins=%s/plugins\n' "$folder" >"$folder/qt.conf"
failed=0

expect() {
    platform=$1
    program=$2
    expected=$3
    said=$(QT_QPA_PLATFORM=$platform "$program" 2>&1)
    status=$?
    if [ "$status" -ne 1 ] || [ "$said" != "$expected" ]; then
        echo "QT_QPA_PLATFORM=$platform: exit status $status, said:"
        echo "$said"
        failed=1
    fi
}

expect wayland "$folder/lumivane" \
    "lumivane: Qt's platform plugin \"wayland\" is not installed; Debian's package qt6-wayland brings it."
expect xcb "$folder/lumivane" \
    "lumivane: Qt's platform plugin \"xcb\" is not installed; Debian's package libqt6gui6 brings it."
expect nosuch "$1" "lumivane: Qt has no platform plugin \"nosuch\"."
exit $failed
