# shellcheck shell=bash
# Sourced by the other scripts: installs the Debian packages that are missing, and nothing else.
# Needs root or sudo only when something is missing.

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local as_root=()
    if [ "$(id -u)" -ne 0 ]; then
        as_root=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${as_root[@]}" apt-get update -qq
    # Through env, since sudo resets the environment and debconf would ask its questions.
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}"
}

# What every build of the program needs; the scripts that source this file pick from the lists.
# fontconfig's headers: the window asks fontconfig for the desktop's colour emoji font (Qt links
# fontconfig already, but says nothing of which font is the emoji one).
# shellcheck disable=SC2034
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libfontconfig-dev)
# What the tests and the benchmarks need on top: the libraries, Qt's private headers (a test
# reads how much the text document's store holds), strace, by which lumivane-fade's shell
# test sees it sync a file before it puts it in place of another; Qt's translations and the
# C library's locale sources, by which a test reads the colour dialog's title in German, Arabic
# and Hebrew, each in its locale; the fonts that the window tests measure its texts in: Noto's
# core fonts, which a GNOME or KDE desktop has and which fontconfig then takes for sans-serif,
# and DejaVu Sans, a plainer desktop's; and Unicode's list of emoji (unicode-data), which a test
# holds the text area's emoji runs to.
# shellcheck disable=SC2034
TEST_LIBRARIES=(libgtest-dev libbenchmark-dev qt6-base-private-dev strace qt6-translations-l10n
    locales fonts-noto-core fonts-dejavu-core unicode-data)
# What the desktop tests need on top: a real X server with real input, the clipboard, X's small
# tools and screenshots, a session bus and the accessibility bus with the library a screen reader
# reads it through; a Wayland compositor, Qt's Wayland plugin and the Wayland clipboard's tools;
# GTK 3 and GTK 4 to read the clipboard; a terminal and an HTML5 parser to read lumivane-fade's
# formats. And what a user's desktop has that changes what the programs do, so that the tests
# meet it: xdg-utils, since wl-copy asks xdg-mime for the type of what it is given; Noto Color
# Emoji, which Qt and wine pick to draw an emoji; GNOME's Cantarell with Qt's GTK platform
# theme, through which Qt takes the font GTK's settings name, so that the window's texts are
# measured in the font a GNOME user sees; Symbola, which a GNOME desktop has too and which
# stands before Noto Color Emoji in fontconfig's fallbacks, with monochrome emoji that the
# window must not draw where a colour emoji font is there.
# shellcheck disable=SC2034
DESKTOP_PACKAGES=(xvfb xauth xdotool xclip x11-utils imagemagick dbus-daemon at-spi2-core
    python3-gi gir1.2-atspi-2.0 weston qt6-wayland wl-clipboard gir1.2-gtk-3.0 gir1.2-gtk-4.0
    tmux python3-html5lib xdg-utils fonts-noto-color-emoji fonts-cantarell qt6-gtk-platformtheme
    fonts-symbola)
# shellcheck disable=SC2034
TEST_PACKAGES=("${TEST_LIBRARIES[@]}" "${DESKTOP_PACKAGES[@]}")
# What the 32-bit x86 build of the engine and lumivane-fade needs (the test command's third
# build): gcc's 32-bit libraries, GoogleTest's sources to build for them, and qemu's user mode,
# which runs the tests where the kernel runs no 32-bit program.
# shellcheck disable=SC2034
X86_32_PACKAGES=(g++-multilib googletest qemu-user)

# What lint.sh checks the sources with, what package.sh checks the package with, and what
# check_reproducible.sh compares two builds with and builds in German with.
# shellcheck disable=SC2034
LINT_PACKAGES=(shellcheck clang-tidy)
# shellcheck disable=SC2034
PACKAGE_CHECK_PACKAGES=(desktop-file-utils appstream dpkg-dev lintian groff-base man-db)
# shellcheck disable=SC2034
REPRODUCIBLE_PACKAGES=(diffoscope-minimal locales)
# The release the Windows release is made on: Debian 13, whose Qt tools (moc, rcc, uic) are of
# the long-term Qt 6.8 that Qt for Windows is built from, as a cross build of Qt needs.
# shellcheck disable=SC2034
WINDOWS_RELEASE_CODENAME=trixie

# The web's rich-text editors that a desktop test pastes into (tests/editors), at the versions its
# package-lock.json pins, with Node.js and Debian's Chromium to run them. npm comes with some
# builds of Node.js and as a package of its own with Debian's; npm ci runs again only when the
# lock file has changed since.
ensure_editors() {
    ensure_packages nodejs chromium
    command -v npm >/dev/null || ensure_packages npm
    local folder=tests/editors
    if [ ! -f "$folder/node_modules/.package-lock.json" ] ||
        [ "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]; then
        (cd "$folder" && npm ci --no-audit --no-fund)
    fi
}

# The time a release is made at, whoever makes it and whenever: the date of the commit it is
# made from, or the one set already in SOURCE_DATE_EPOCH. Everything that would store a time of
# its own, a file's in an archive or a resource's in a program, stores this one instead.
export_source_date_epoch() {
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    fi
    export SOURCE_DATE_EPOCH
}

# rcc writes SOURCE_DATE_EPOCH, the commit's time, into the resources, and a build does not know
# to write them again when the commit alone has changed: in the build folder $1, they are written
# again when it has.
renew_resources_on_new_date() {
    if [ "$(cat "$1/source-date-epoch" 2>/dev/null)" != "$SOURCE_DATE_EPOCH" ]; then
        # Qt 6.4 writes them into .rcc/, Qt 6.8 into .qt/rcc/.
        find "$1" -path '*rcc/*.qrc' -exec touch {} +
        echo "$SOURCE_DATE_EPOCH" >"$1/source-date-epoch"
    fi
}

# The codename of the Debian release this machine runs.
debian_codename() {
    sed -n 's/^VERSION_CODENAME=//p' /etc/os-release
}

# The apt sources of type $1 (deb or deb-src) of the release $2 from Debian's archive: the
# release, its updates and its security updates.
debian_sources() {
    cat <<SOURCES
Types: $1
URIs: http://deb.debian.org/debian
Suites: $2 $2-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: $1
URIs: http://deb.debian.org/debian-security
Suites: $2-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
}

# The folder outside the checkout where what takes long to make is kept between runs: Qt for
# Windows, and the roots of the other Debian release.
lumivane_cache() {
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/lumivane"
}
