# shellcheck shell=bash
# Sourced by windows.sh and the Windows tests: Qt for Windows, built from Debian's own qt6-base
# source with MinGW-w64 once, into a cache outside the checkout, and taken from there afterwards.

# The packages that the Windows release and its tests need: the cross compilers, wine to run
# what they make with the fonts it stands in for Windows' with, NSIS for the installer, zip,
# dpkg-dev for apt-get source, GoogleTest's sources for the engine's tests, and Qt's tools of
# the build machine (moc, rcc, uic) that the cross build runs.
# shellcheck disable=SC2034
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine wine64 fonts-wine nsis zip dpkg-dev googletest qt6-base-dev-tools)

# How Qt is configured: Qt Core, GUI and Widgets, the Windows platform and its styles, with its
# own copies of the libraries it bundles, and nothing the programs do not use (no OpenGL, D-Bus,
# SQL, network, printing, XML, tablets). Wintab's header, which tablets need, is not in Debian's
# source. The widgets, dialogs and documents the window never shows are left out too: on a
# machine of two cores they are a third of Qt's build time. The colour dialog is Windows' own;
# the input dialog stays, since the Windows style's header takes it, and so do the graphics view
# (its drop shadow effect), the command link button and style sheets, which Qt 6.8's Windows 11
# style takes without asking whether they are there.
WINDOWS_QT_OPTIONS=(-xplatform win32-g++ -qt-host-path /usr -release -nomake examples -nomake tests
    -no-opengl -no-dbus -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml -no-feature-tabletevent
    -no-feature-mdiarea -no-feature-dockwidget -no-feature-toolbox
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-wizard -no-feature-fontcombobox
    -no-feature-lcdnumber -no-feature-dial -no-feature-keysequenceedit -no-feature-columnview
    -no-feature-undoview -no-feature-splashscreen -no-feature-datawidgetmapper
    -no-feature-textbrowser -no-feature-tablewidget -no-feature-treewidget
    -no-feature-filedialog -no-feature-fontdialog -no-feature-colordialog -no-feature-progressdialog
    -no-feature-errormessage -no-feature-fscompleter
    -no-feature-undocommand -no-feature-undostack -no-feature-undogroup
    -no-feature-pdf -no-feature-textodfwriter -no-feature-textmarkdownreader
    -no-feature-textmarkdownwriter -no-feature-movie -no-feature-systemtrayicon
    -no-feature-sessionmanager -no-feature-vulkan -no-feature-process)
# Compiled at -O1 rather than Qt's -O2 and -O3: a fifth less of the build's processor time, which
# on a machine of two cores is minutes of the test command's, for a window that draws no slower
# for it that anyone could see.
WINDOWS_QT_CMAKE_OPTIONS=(-DQT_USE_DEFAULT_CMAKE_OPTIMIZATION_FLAGS=ON -DCMAKE_C_FLAGS_RELEASE=-O1
    -DCMAKE_CXX_FLAGS_RELEASE=-O1)
# What the programs take of that build: the libraries, the entry point of a program of the
# desktop (WinMain), the platform plugin and the plugin of the Windows 11 and Vista styles.
WINDOWS_QT_TARGETS=(Widgets EntryPointImplementation QWindowsIntegrationPlugin QModernWindowsStylePlugin)

# The flags of every build type, for Qt's source in the folder $1 built in the folder $2, given to
# CMake as CFLAGS, CXXFLAGS and LDFLAGS since Qt's configure takes no option with a space in it:
# NDEBUG, and what makes the DLLs the same bytes wherever and whenever they are built. The two
# folders are named by the same names everywhere, and a DLL's header holds no time of linking.
windows_qt_flags() {
    local compile="-DNDEBUG -ffile-prefix-map=$1=qt6-base -ffile-prefix-map=$2=qt-build"
    printf '%s\n' "CFLAGS=$compile" "CXXFLAGS=$compile" "LDFLAGS=-Wl,--no-insert-timestamp"
}

# Our changes to Qt, applied in order to Debian's source before it is built, and shipped with the
# release as the LGPL asks of a modified library.
WINDOWS_QT_PATCHES=(packaging/windows/qt-patches/*.patch)

# What the patches hold, so that the source and Qt's build are made anew when one changes.
windows_qt_patches_key() {
    cat "${WINDOWS_QT_PATCHES[@]}" | sha256sum | cut -c1-16
}

# The Qt of the release: 6.8, a long-term release, Debian 13's; the options, the targets and the
# patches above are its own. Its cross build runs the machine's own Qt tools (moc, rcc, uic),
# which must be of the same version as the source: the release is made on Debian 13, from its
# own source of the Qt its tools are.
WINDOWS_QT_SERIES=6.8

# "6.8.2": the version of the machine's Qt tools.
windows_qt_tools_version() {
    /usr/lib/qt6/libexec/moc -v | sed -n 's/^moc //p'
}

# Debian's qt6-base source of the Qt that the machine's tools are, with our patches, unpacked once
# into the cache; a deb-src entry of the machine's release is added for it where the machine has
# none. Unpacked again from the cache's download where the patches have changed since; downloaded
# again where the tools are of another Qt.
windows_qt_source() {
    local cache tools
    cache=$(lumivane_cache)/qt6-base-source
    tools=$(windows_qt_tools_version)
    if [ "${tools%.*}" != "$WINDOWS_QT_SERIES" ]; then
        echo "The Windows release is made with Qt $WINDOWS_QT_SERIES, by Qt's tools of the same" \
            "version, which Debian 13 has; this machine's are Qt ${tools:-(none)}'s: run" \
            "scripts/windows.sh on Debian 13" >&2
        return 1
    fi
    local source patched
    patched=$(windows_qt_patches_key)
    source=$(find "$cache" -mindepth 1 -maxdepth 1 -type d -name "qt6-base-${tools}[+~]*" -print -quit 2>/dev/null || true)
    if [ -n "$source" ] && [ "$(cat "$source/.unpacked" 2>/dev/null)" = "$patched" ]; then
        echo "$source"
        return
    fi
    local dsc
    dsc=$(find "$cache" -maxdepth 1 -name "qt6-base_${tools}[+~]*.dsc" -print -quit 2>/dev/null || true)
    if [ -n "$dsc" ]; then
        find "$cache" -mindepth 1 -maxdepth 1 -type d -exec rm -rf {} +
        (cd "$cache" && dpkg-source -q -x "$(basename "$dsc")" >&2)
        windows_qt_patch "$cache" "$patched"
        return
    fi
    if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
        # The machine's own release, whose source is the Qt of its qt6-base-dev-tools, which the
        # cross build needs of the same version.
        local as_root=()
        [ "$(id -u)" -eq 0 ] || as_root=(sudo)
        debian_sources deb-src "$(debian_codename)" |
            "${as_root[@]}" tee /etc/apt/sources.list.d/lumivane-debian-source.sources >/dev/null
        "${as_root[@]}" apt-get update -qq >&2
    fi
    rm -rf "$cache"
    mkdir -p "$cache"
    (cd "$cache" && apt-get source -qq qt6-base >&2) || return 1
    if [ -z "$(find "$cache" -maxdepth 1 -name "qt6-base_${tools}[+~]*.dsc" -print -quit)" ]; then
        echo "apt-get source qt6-base brought $(cd "$cache" && echo qt6-base_*.dsc), not the" \
            "source of Qt $tools, which the machine's Qt tools are" >&2
        return 1
    fi
    windows_qt_patch "$cache" "$patched"
}

# Applies our patches to the source just unpacked in the folder $1, stamps it with the key $2
# and names it.
windows_qt_patch() {
    local source patch
    source=$(find "$1" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' -print -quit)
    for patch in "${WINDOWS_QT_PATCHES[@]}"; do
        patch -d "$source" -p1 --quiet --forward --batch <"$patch" >&2 || {
            echo "$patch does not apply to $source" >&2
            return 1
        }
    done
    echo "$2" >"$source/.unpacked"
    echo "$source"
}

# "6.4.2", and the Debian package's version, "6.4.2+dfsg-10", of the source in the cache.
windows_qt_version() {
    local source
    source=$(windows_qt_source)
    sed -nE 's/^set\(QT_REPO_MODULE_VERSION "([0-9.]+)"\).*/\1/p' "$source/.cmake.conf"
}
windows_qt_package_version() {
    dpkg-parsechangelog -l "$(windows_qt_source)/debian/changelog" -S Version
}

# The folder of Qt for Windows, built if the cache has none of this Qt, these options and this
# compiler.
ensure_windows_qt() {
    local source key folder checkout=$PWD version
    source=$(windows_qt_source)
    version=$(windows_qt_version)
    key=$({
        windows_qt_package_version
        cat "${WINDOWS_QT_PATCHES[@]}"
        printf '%s\n' "${WINDOWS_QT_OPTIONS[@]}" "${WINDOWS_QT_CMAKE_OPTIONS[@]}" \
            "${WINDOWS_QT_TARGETS[@]}"
        windows_qt_flags SOURCE BUILD
        x86_64-w64-mingw32-g++-posix --version | sed -n 1p
        cat cmake/toolchains/windows-x86_64.cmake
    } | sha256sum | cut -c1-16)
    folder=$(lumivane_cache)/qt-$version-windows-$key
    if [ ! -f "$folder/.built" ]; then
        echo "Building Qt $version for Windows into $folder (once)" >&2
        rm -rf "$folder"
        mkdir -p "$folder"
        local began=$SECONDS
        # The build folder is the prefix: Qt is used where it was built, and only what the
        # programs take of it is built.
        local flags
        mapfile -t flags < <(windows_qt_flags "$source" "$folder")
        # rcc stores each resource's time, which SOURCE_DATE_EPOCH replaces: the source
        # package's own date.
        local SOURCE_DATE_EPOCH
        SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp)
        export SOURCE_DATE_EPOCH
        (cd "$folder" && env "${flags[@]}" "$source/configure" -prefix "$folder" "${WINDOWS_QT_OPTIONS[@]}" -- \
            -DCMAKE_TOOLCHAIN_FILE="$checkout/cmake/toolchains/windows-x86_64.cmake" \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${WINDOWS_QT_CMAKE_OPTIONS[@]}" \
            >"$folder/configure.log" 2>&1) ||
            { tail -n 40 "$folder/configure.log" >&2; exit 1; }
        cmake --build "$folder" --target "${WINDOWS_QT_TARGETS[@]}" >"$folder/build.log" 2>&1 ||
            { tail -n 40 "$folder/build.log" >&2; exit 1; }
        echo "Qt for Windows built in $((SECONDS - began)) s" >&2
        touch "$folder/.built"
    fi
    echo "$folder"
}
