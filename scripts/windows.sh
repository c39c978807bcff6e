#!/usr/bin/env bash
# Builds the Windows release from Debian: both programs cross-built for 64-bit Windows with
# MinGW-w64 (warnings as errors), against Qt for Windows built from Debian's own qt6-base source:
# Qt 6.8, a long-term release, Debian 13's, which is therefore where the release is made (the
# cross build runs the machine's own Qt tools, of the same version). Writes into build/windows/:
#   lumivane-VERSION-windows-x86_64.zip   the programs and all they need, to unpack anywhere
#   lumivane-VERSION-setup.exe            an installer for all users, into Program Files
# Installs what is missing. Qt is built once into a cache outside the checkout
# (${XDG_CACHE_HOME:-~/.cache}/lumivane), under a name made of Qt's version, the options and the
# compiler, and taken from there afterwards; or, where LUMIVANE_QT_WINDOWS names a folder, Qt for
# Windows from there.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh
source scripts/debian_root.sh
source scripts/windows_qt.sh

# Made on Debian 13 (setup.sh says why): on another release in Debian 13's root, from which the
# zip, the installer and their checksums come back.
if ! makes_windows_release; then
    echo "The Windows release is made in $(debian_name "$WINDOWS_RELEASE_CODENAME")'s root"
    ensure_debian_root "$WINDOWS_RELEASE_CODENAME"
    sync_into_debian_root "$WINDOWS_RELEASE_CODENAME"
    in_debian_root "$WINDOWS_RELEASE_CODENAME" bash scripts/windows.sh
    copy_windows_release_from_root "$WINDOWS_RELEASE_CODENAME"
    exit 0
fi

ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
export_source_date_epoch
qt=${LUMIVANE_QT_WINDOWS:-$(ensure_windows_qt)}
export LUMIVANE_QT_WINDOWS=$qt

version=$(sed -nE 's/^project\(Lumivane VERSION ([0-9.]+) .*/\1/p' CMakeLists.txt)
# A build folder configured against another Qt is configured afresh: CMake keeps where it found
# Qt's packages.
fresh=()
if [ -f build/windows/CMakeCache.txt ] &&
    ! grep -qxF "Qt6_DIR:PATH=$qt/lib/cmake/Qt6" build/windows/CMakeCache.txt; then
    fresh=(--fresh)
fi
cmake --preset windows "${fresh[@]}" >/dev/null
renew_resources_on_new_date build/windows
cmake --build --preset windows

out=build/windows
stage=$out/stage/lumivane-$version
rm -rf "$out/stage" "$out"/lumivane-*.zip "$out"/lumivane-*-setup.exe
mkdir -p "$stage/platforms" "$stage/styles"
x86_64-w64-mingw32-strip -o "$stage/lumivane.exe" build/windows/lumivane.exe
x86_64-w64-mingw32-strip -o "$stage/lumivane-fade.exe" build/windows/lumivane-fade.exe
# The platform plugin, and the styles of Windows' own look, both in one plugin since Qt 6.8: Qt
# takes its Windows 11 style on Windows 11 and its Vista style on Windows 10 (and under wine,
# which says it is Windows 10). Without the plugin the window would have the look of Windows 95,
# Qt's own "Windows" style.
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qmodernwindowsstyle.dll" "$stage/styles/"

# The DLLs that Windows 10 and 11 themselves provide (in System32, or as the API sets that the
# loader resolves, api-ms-win-*), which the release does not ship: those that the programs, Qt
# and the compiler's runtime import, so that a new import is looked at before it is taken for
# Windows' own. Any other DLL imported must be shipped beside the programs. Windows finds a DLL
# whatever the case of its name, so they are compared in lower case.
windows_dlls=(kernel32.dll user32.dll gdi32.dll advapi32.dll shell32.dll shlwapi.dll ole32.dll
    oleaut32.dll comdlg32.dll imm32.dll uxtheme.dll dwmapi.dll shcore.dll version.dll winmm.dll
    ws2_32.dll mpr.dll netapi32.dll authz.dll userenv.dll wtsapi32.dll setupapi.dll d3d9.dll
    d3d11.dll d3d12.dll dxgi.dll dwrite.dll msvcrt.dll api-ms-win-core-synch-l1-2-0.dll api-ms-win-core-winrt-l1-1-0.dll
    api-ms-win-core-winrt-string-l1-1-0.dll)
declare -A windows_dll=()
for dll in "${windows_dlls[@]}"; do
    windows_dll[$dll]=1
done

# The folder of the compiler's runtime DLL $1. -print-file-name prints the name alone when it
# finds no such file, whose folder would be ".".
runtime_dir() {
    local found
    found=$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")
    if [ "$found" = "$1" ] || [ ! -f "$found" ]; then
        echo "x86_64-w64-mingw32-g++-posix finds no $1 of its runtime" >&2
        return 1
    fi
    dirname "$found"
}
stdcxx_dir=$(runtime_dir libstdc++-6.dll)
pthread_dir=$(runtime_dir libwinpthread-1.dll)
runtime_dirs=("$qt/bin" "$stdcxx_dir" "$pthread_dir")

# The DLLs that the program or DLL $1 imports, into the array `dlls`. An import table that
# objdump cannot read fails the release, and so does one that names no DLL at all: every
# Windows program imports at least KERNEL32.dll.
read_imports() {
    local table
    table=$(x86_64-w64-mingw32-objdump -p "$1") || {
        echo "objdump cannot read the imports of $1" >&2
        exit 1
    }
    mapfile -t dlls < <(sed -nE 's/^\s*DLL Name: (.*)$/\1/p' <<<"$table")
    if [ ${#dlls[@]} -eq 0 ]; then
        echo "objdump found no import table in $1" >&2
        exit 1
    fi
}
# Whether the DLL $1 is Windows' own, or shipped in the stage's top folder, beside the programs.
provided() {
    [ -n "${windows_dll[${1,,}]:-}" ] ||
        [ -n "$(find "$stage" -maxdepth 1 -type f -iname "$1" -print -quit)" ]
}

# The DLLs that the programs and plugins load, found by their import tables among Qt's and the
# compiler's: exactly those, and those they load in turn. Windows' own are left to Windows.
pending=("$stage"/*.exe "$stage"/platforms/*.dll "$stage"/styles/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    read_imports "${pending[0]}"
    pending=("${pending[@]:1}")
    for dll in "${dlls[@]}"; do
        provided "$dll" && continue
        for dir in "${runtime_dirs[@]}"; do
            found=$(find "$dir" -maxdepth 1 -type f -iname "$dll" -print -quit)
            if [ -n "$found" ]; then
                x86_64-w64-mingw32-strip -o "$stage/$(basename "$found")" "$found"
                pending+=("$stage/$(basename "$found")")
                break
            fi
        done
    done
done
# Then every import of every program and DLL in the stage: shipped beside the programs, or one of
# Windows' own. Anything else would stop the program on a user's machine.
files=$(cd "$stage" && find . -type f \( -iname '*.exe' -o -iname '*.dll' \) | sort)
unprovided=0
while read -r file; do
    read_imports "$stage/$file"
    for dll in "${dlls[@]}"; do
        if ! provided "$dll"; then
            echo "${file#./} imports $dll, which the release does not ship and Windows does not" \
                "provide; it is in none of: ${runtime_dirs[*]}" >&2
            unprovided=1
        fi
    done
done <<<"$files"
[ "$unprovided" = 0 ] || exit 1

# What the release owes its users: the licences, where Qt comes from and how it was changed, and
# how to start. The patches go as they are, to be applied to Debian's source.
cp LICENSE "$stage/LICENSE.txt"
cp "$(windows_qt_source)/LICENSES/LGPL-3.0-only.txt" "$stage/Qt-LGPL-3.0.txt"
mkdir "$stage/Qt-patches"
cp "${WINDOWS_QT_PATCHES[@]}" "$stage/Qt-patches/"
qt_version=$(windows_qt_version)
qt_package_version=$(windows_qt_package_version)
qt_release=$(dpkg-parsechangelog -l "$(windows_qt_source)/debian/changelog" -S Distribution)
{
    echo "Lumivane $version for Windows uses Qt $qt_version (Qt Core, Qt GUI, Qt Widgets,"
    echo "the Windows platform plugin and the plugin of the Windows 11 and Vista styles),"
    echo "under the GNU Lesser General Public License 3.0 (Qt-LGPL-3.0.txt). It was built"
    echo "from Debian's source package qt6-base $qt_package_version of Debian's release"
    echo "$qt_release, which apt-get source qt6-base brings there, with our changes: the"
    echo "patches in the folder Qt-patches, each of which says what it changes and why,"
    echo
    for patch in "${WINDOWS_QT_PATCHES[@]}"; do
        echo "    $(basename "$patch")"
        sed -nE '/^$/q; s/^Subject: (\[PATCH[^]]*\] )?(.*)$/        \2/p' "$patch"
        sed -nE '/^$/q; s/^Date: (.*)$/        (changed on \1)/p' "$patch"
    done
    echo
    echo "applied in that order with patch -p1 in the unpacked source. It was configured with:"
    echo
    echo "    configure ${WINDOWS_QT_OPTIONS[*]}"
    echo
    echo "The Qt libraries are the DLLs beside the programs; you may replace them with your own"
    echo "build of the same Qt version."
} | sed 's/$/\r/' >"$stage/Qt-NOTICE.txt"
sed "s/@VERSION@/$version/g; s/\$/\r/" packaging/windows/README-Windows.txt >"$stage/README.txt"

# The uninstaller removes exactly what was packed: each file, then each folder, deepest first.
# $INSTDIR is NSIS's, not the shell's.
# shellcheck disable=SC2016
{
    (cd "$stage" && find . -type f | LC_ALL=C sort) | sed -E 's|^\./||; s|/|\\|g; s|^(.*)$|Delete "$INSTDIR\\\1"|'
    (cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | sed -E 's|^\./||; s|/|\\|g; s|^(.*)$|RMDir "$INSTDIR\\\1"|'
} >"$out/stage/uninstall-list.nsh"

# The zip and the installer store each file's time and the zip its permissions and order: the
# same for everyone who builds this commit, whatever their clock, umask, time zone and locale.
# The zip stores the time as local time, so it is made in UTC, without the extra fields that
# would add the owner and more times.
find "$stage" -type d -exec chmod 755 {} +
find "$stage" -type f -exec chmod 644 {} +
find "$stage" -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$out/stage" && find "lumivane-$version" | LC_ALL=C sort |
    TZ=UTC zip -q -9 -X -@ "../lumivane-$version-windows-x86_64.zip")
makensis -V2 -DVERSION="$version" -DSTAGE="$PWD/$stage" -DOUT="$PWD/$out/lumivane-$version-setup.exe" \
    -DICON="$PWD/resources/lumivane.ico" -DUNINSTALL_LIST="$PWD/$out/stage/uninstall-list.nsh" \
    packaging/windows/installer.nsi
(cd "$out" && sha256sum "lumivane-$version-windows-x86_64.zip" "lumivane-$version-setup.exe" >SHA256SUMS)
ls -l "$out/lumivane-$version-windows-x86_64.zip" "$out/lumivane-$version-setup.exe"
cat "$out/SHA256SUMS"
