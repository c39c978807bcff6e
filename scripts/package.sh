#!/usr/bin/env bash
# Installs what is missing, builds the program, installs it into a staging folder, checks and
# validates what landed there, and makes the Debian package from the same install rules.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" desktop-file-utils appstream dpkg-dev
build=build/package
stage=$build/stage
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLUMIVANE_BUILD_TESTS=OFF -DLUMIVANE_BUILD_BENCH=OFF >/dev/null
cmake --build $build

rm -rf $stage
cmake --install $build --prefix "$PWD/$stage/usr"

# Exactly these files, so that nothing lands in the wrong place and nothing extra sneaks in.
id=org.lumivane.lumivane
expected=(usr/bin/lumivane "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml")
for size in $(cat resources/icon-sizes); do
    icon=usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    expected+=("$icon")
    # The PNG header holds the width and height; each folder must get the drawing of its size.
    [ "$(od -An -tu1 -j18 -N6 $stage/$icon | awk '{print $1 * 256 + $2 "x" $5 * 256 + $6}')" \
        = "${size}x${size}" ] || { echo "$icon is not ${size}x${size}"; exit 1; }
done
diff <(printf '%s\n' "${expected[@]}" | sort) \
    <(cd $stage && find . -type f -printf '%P\n' | sort) ||
    { echo "Installed files differ from the expected ones (>: unexpected, <: missing)"; exit 1; }
[ -x $stage/usr/bin/lumivane ]

# desktop-file-validate exits 0 on warnings and hints, so any output at all counts as a failure.
if ! report=$(desktop-file-validate $stage/usr/share/applications/$id.desktop 2>&1) ||
    [ -n "$report" ]; then
    echo "$report"
    exit 1
fi
echo "desktop-file-validate: no issues"
appstreamcli validate-tree --no-net --pedantic --strict $stage

rm -f $build/*.deb
(cd $build && cpack)
deb=$(ls $build/*.deb)
dpkg-deb -I "$deb"
dpkg-deb -c "$deb"
diff <(printf './%s\n' "${expected[@]}" | sort) \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort) ||
    { echo "The package's files differ from the expected ones"; exit 1; }
# dpkg-shlibdeps must have found the Qt 6 runtime, or the package would install without it.
[[ $(dpkg-deb -f "$deb" Depends) == *libqt6widgets6* ]] || { echo "No Qt 6 in Depends"; exit 1; }
echo "Made $deb"
