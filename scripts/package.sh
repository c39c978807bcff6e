#!/usr/bin/env bash
# Installs what is missing, builds the program, installs it into a staging folder, checks and
# validates what landed there, makes the Debian package from the same install rules and has
# lintian check it. As root, it also installs the package with apt-get as a user would, checks
# the command, the manual page and the desktop entry, and removes it again.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_CHECK_PACKAGES[@]}"
build=build/package
stage=$build/stage
export_source_date_epoch
# The programs are built as Debian builds its own packages' programs, with every hardening of
# dpkg-buildflags, and beyond that the two hardenings that Debian 12 does not turn on yet.
hardening=(env DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get)
cmake --preset package \
    -DCMAKE_CXX_FLAGS="$("${hardening[@]}" CPPFLAGS) $("${hardening[@]}" CXXFLAGS) -fcf-protection -fstack-clash-protection" \
    -DCMAKE_EXE_LINKER_FLAGS="$("${hardening[@]}" LDFLAGS)" >/dev/null
renew_resources_on_new_date "$build"
cmake --build --preset package

rm -rf "$stage"
cmake --install "$build" --prefix "$PWD/$stage/usr"

# Exactly these files, so that nothing lands in the wrong place and nothing extra sneaks in.
id=org.lumivane.lumivane
expected=(usr/bin/lumivane usr/bin/lumivane-fade "usr/share/applications/$id.desktop"
    "usr/share/metainfo/$id.metainfo.xml" usr/share/doc/lumivane/copyright
    usr/share/doc/lumivane/changelog.gz usr/share/doc/lumivane/README.md.gz
    usr/share/man/man1/lumivane.1.gz usr/share/man/man1/lumivane-fade.1.gz
    usr/share/lintian/overrides/lumivane)
# The sizes stand on one line, parted by spaces.
read -ra sizes <resources/icon-sizes
for size in "${sizes[@]}"; do
    icon=usr/share/icons/hicolor/${size}x${size}/apps/$id.png
    expected+=("$icon")
    # The PNG header holds the width and height; each folder must get the drawing of its size.
    [ "$(od -An -tu1 -j18 -N6 "$stage/$icon" | awk '{print $1 * 256 + $2 "x" $5 * 256 + $6}')" \
        = "${size}x${size}" ] || { echo "$icon is not ${size}x${size}"; exit 1; }
done
diff <(printf '%s\n' "${expected[@]}" | sort) \
    <(cd "$stage" && find . -type f -printf '%P\n' | sort) ||
    { echo "Installed files differ from the expected ones (>: unexpected, <: missing)"; exit 1; }
[ -x "$stage/usr/bin/lumivane" ] && [ -x "$stage/usr/bin/lumivane-fade" ]
# lumivane-fade runs where no desktop is: it links no Qt.
if ldd "$stage/usr/bin/lumivane-fade" | grep -i qt >/dev/null; then
    echo "lumivane-fade links Qt"
    exit 1
fi

# desktop-file-validate exits 0 on warnings and hints, so any output at all counts as a failure.
if ! report=$(desktop-file-validate "$stage/usr/share/applications/$id.desktop" 2>&1) ||
    [ -n "$report" ]; then
    echo "$report"
    exit 1
fi
echo "desktop-file-validate: no issues"
# Every finding fails, pedantic hints too, but for AppStream 1.0's wish for a homepage, which the
# project does not have yet: that one is accepted by its name alone.
status=0
report=$(appstreamcli validate-tree --no-net --pedantic "$stage" 2>&1) || status=$?
homepage='^\s*[EWIP]: [^ ]+: url-homepage-missing$'
others=$(grep -E '^\s*[EWIP]: ' <<<"$report" | grep -vE "$homepage" || true)
if [ -n "$others" ] || { [ "$status" -ne 0 ] && ! grep -qE "$homepage" <<<"$report"; }; then
    echo "$report"
    exit 1
fi
if grep -qE "$homepage" <<<"$report"; then
    echo "appstreamcli validate-tree: no issues but url-homepage-missing"
else
    echo "appstreamcli validate-tree: no issues"
fi
# The manual pages as man shows them: groff's warnings, all of them, count as failures.
for page in lumivane lumivane-fade; do
    if ! report=$(zcat "$stage/usr/share/man/man1/$page.1.gz" |
        groff -wall -man -Tutf8 2>&1 >/dev/null) || [ -n "$report" ]; then
        echo "$page.1: $report"
        exit 1
    fi
done
echo "groff -wall: the manual pages have no issues"

rm -f "$build"/*.deb
# CPack gives the package's own members (debian-binary, control.tar.gz, data.tar.gz) the modes of
# the files it writes them from, which the umask sets.
(umask 022 && cd "$build" && cpack)
deb=$(ls "$build"/*.deb)
dpkg-deb -I "$deb"
dpkg-deb -c "$deb"
diff <(printf './%s\n' "${expected[@]}" | sort) \
    <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort) ||
    { echo "The package's files differ from the expected ones"; exit 1; }
# dpkg-shlibdeps must have found the Qt 6 runtime, or the package would install without it.
[[ $(dpkg-deb -f "$deb" Depends) == *libqt6widgets6* ]] || { echo "No Qt 6 in Depends"; exit 1; }
recommends="qt6-wayland, qt6-gtk-platformtheme, qt6-translations-l10n"
[ "$(dpkg-deb -f "$deb" Recommends)" = "$recommends" ] ||
    { echo "Recommends is not $recommends"; exit 1; }
(cd "$build" && sha256sum "$(basename "$deb")" >SHA256SUMS)
echo "Made $deb"
cat "$build/SHA256SUMS"

# Errors, warnings and informational tags fail, and are explained; what lintian finds and is
# meant stands in the package's overrides with the reason.
lintian --info --display-info --fail-on error,warning,info "$deb"
echo "lintian: nothing to report"

# The README's install without a package, right after ./scripts/run.sh, into a prefix of its own
# as a user's ~/.local: the package's files, and its uninstall by the install's manifest leaves
# none of them. The manifest is the check's alone: one of the user's own install is kept.
bash scripts/run.sh --build
manifest=build/app/install_manifest.txt
prefix=$(mktemp -d)
kept=
if [ -e "$manifest" ]; then
    kept=$manifest.kept
    mv "$manifest" "$kept"
fi
trap 'rm -rf "$prefix" "$manifest"; [ -z "$kept" ] || mv "$kept" "$manifest"' EXIT
cmake --install build/app --prefix "$prefix" >/dev/null
diff <(printf '%s\n' "${expected[@]#usr/}" | sort) \
    <(cd "$prefix" && find . -type f -printf '%P\n' | sort) ||
    { echo "cmake --install build/app installs other files than the package"; exit 1; }
xargs rm -f <"$manifest"
[ -z "$(find "$prefix" ! -type d)" ] ||
    { echo "The uninstall by $manifest left $(find "$prefix" ! -type d)"; exit 1; }
echo "cmake --install build/app after run.sh: the package's files; its manifest removes them all"

# Installed and removed as a user does, where the machine allows it: as root, and with no
# Lumivane installed already, which this would replace.
if [ "$(id -u)" -ne 0 ]; then
    echo "Not root: the package is not installed and removed here."
    exit 0
fi
if dpkg-query -W -f='${Status}' lumivane 2>/dev/null | grep -q "install ok installed"; then
    echo "Lumivane is installed already: the package is not installed and removed here."
    exit 0
fi
# The package alone: what it recommends would stay behind its removal and change what the
# desktop tests meet on this machine.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
installed=$(dpkg -L lumivane)
command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "/usr/share/applications/$id.desktop")
[ "$(command -v "$command")" = /usr/bin/lumivane ] ||
    { echo "The desktop entry's command $command is not on PATH"; exit 1; }
[ "$(man -w lumivane)" = /usr/share/man/man1/lumivane.1.gz ] ||
    { echo "man finds no page for lumivane"; exit 1; }
# grep reads to the end, so that no writer meets a closed pipe, which pipefail would take for a
# failure.
man lumivane 2>&1 | grep "turn a text into HTML" >/dev/null ||
    { echo "man lumivane shows nothing"; exit 1; }
man lumivane-fade 2>&1 | grep "fade a text from one colour to another" >/dev/null ||
    { echo "man lumivane-fade shows nothing"; exit 1; }
version=$(sed -n 's/^project(Lumivane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(lumivane-fade --version)" = "lumivane-fade (Lumivane) $version" ] ||
    { echo "lumivane-fade --version says $(lumivane-fade --version)"; exit 1; }
[ "$(printf ab | lumivane-fade)" = "<FONT COLOR=#0000FF>a</FONT><FONT COLOR=#808080>b</FONT>" ] ||
    { echo "the installed lumivane-fade fades wrongly"; exit 1; }
# The README that the manual page points to is there.
zcat /usr/share/doc/lumivane/README.md.gz | grep "^# Lumivane" >/dev/null ||
    { echo "The README the manual page names is not installed"; exit 1; }
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq lumivane >/dev/null
while read -r path; do
    if [ -e "$path" ] && ! [ -d "$path" ]; then
        echo "apt-get remove left $path behind"
        exit 1
    fi
done <<<"$installed"
[ ! -e /usr/share/doc/lumivane ] ||
    { echo "apt-get remove left /usr/share/doc/lumivane behind"; exit 1; }
echo "apt-get installed the package: lumivane and lumivane-fade on PATH, their manual pages;" \
    "apt-get remove left nothing"
