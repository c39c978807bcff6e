#!/usr/bin/env bash
# Builds the Windows release from Debian: both programs cross-built for 64-bit Windows with
# MinGW-w64 (warnings as errors), against Qt for Windows built from Debian's own qt6-base source,
# the same Qt 6.4.2 as the Debian build. Writes into build/windows/:
#   lumivane-VERSION-windows-x86_64.zip   the programs and all they need, to unpack anywhere
#   lumivane-VERSION-setup.exe            an installer for all users, into Program Files
# Installs what is missing. Qt is built once into a cache outside the checkout
# (${XDG_CACHE_HOME:-~/.cache}/lumivane), under a name made of Qt's version, the options and the
# compiler, and taken from there afterwards; or, where LUMIVANE_QT_WINDOWS names a folder, Qt for
# Windows from there.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
source scripts/setup.sh
source scripts/windows_qt.sh

ensure_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"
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
cmake --build --preset windows

out=build/windows
stage=$out/stage/lumivane-$version
rm -rf "$out/stage" "$out"/lumivane-*.zip "$out"/lumivane-*-setup.exe
mkdir -p "$stage/platforms" "$stage/styles"
x86_64-w64-mingw32-strip -o "$stage/lumivane.exe" build/windows/lumivane.exe
x86_64-w64-mingw32-strip -o "$stage/lumivane-fade.exe" build/windows/lumivane-fade.exe
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"

# The DLLs that the programs and plugins load, found by their import tables among Qt's and the
# compiler's: exactly those, and those they load in turn. Any other is Windows' own; one of Qt's
# or the compiler's that is nowhere to be found fails the release.
runtime_dirs=("$qt/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
    "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -nE 's/^\s*DLL Name: (.*)$/\1/p'; }
pending=("$stage"/*.exe "$stage"/platforms/*.dll "$stage"/styles/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -e "$stage/$dll" ] && continue
        for dir in "${runtime_dirs[@]}"; do
            if [ -e "$dir/$dll" ]; then
                x86_64-w64-mingw32-strip -o "$stage/$dll" "$dir/$dll"
                pending+=("$stage/$dll")
                break
            fi
        done
        if [[ $dll =~ ^(Qt6|lib) ]] && [ ! -e "$stage/$dll" ]; then
            echo "$file needs $dll, which is in none of: ${runtime_dirs[*]}" >&2
            exit 1
        fi
    done < <(imports "$file")
done

# What the release owes its users: the licences, where Qt comes from, and how to start.
cp LICENSE "$stage/LICENSE.txt"
cp "$(windows_qt_source)/LICENSES/LGPL-3.0-only.txt" "$stage/Qt-LGPL-3.0.txt"
{
    echo "Lumivane $version for Windows uses Qt $(windows_qt_version) (Qt Core, Qt GUI, Qt Widgets"
    echo "and the Windows platform and style plugins), under the GNU Lesser General Public"
    echo "License 3.0 (Qt-LGPL-3.0.txt). It was built, unchanged, from Debian's source package"
    echo "qt6-base $(windows_qt_package_version), which apt-get source qt6-base brings, configured"
    echo "with:"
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
    (cd "$stage" && find . -type f | sort) | sed -E 's|^\./||; s|/|\\|g; s|^(.*)$|Delete "$INSTDIR\\\1"|'
    (cd "$stage" && find . -mindepth 1 -type d | sort -r) | sed -E 's|^\./||; s|/|\\|g; s|^(.*)$|RMDir "$INSTDIR\\\1"|'
} >"$out/stage/uninstall-list.nsh"

(cd "$out/stage" && zip -q -9 -r "../lumivane-$version-windows-x86_64.zip" "lumivane-$version")
makensis -V2 -DVERSION="$version" -DSTAGE="$PWD/$stage" -DOUT="$PWD/$out/lumivane-$version-setup.exe" \
    -DICON="$PWD/resources/lumivane.ico" -DUNINSTALL_LIST="$PWD/$out/stage/uninstall-list.nsh" \
    packaging/windows/installer.nsi
ls -l "$out"/lumivane-*
