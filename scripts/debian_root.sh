# shellcheck shell=bash
# Sourced by the scripts that build on the other Debian release: the two releases the project is
# built and tested on, Debian 12 "bookworm" (Qt 6.4) and Debian 13 "trixie" (Qt 6.8), and a root
# of either made with debootstrap from Debian's archive. A root is made once into the cache
# outside the checkout, brought up to date at every use, and holds a copy of the checkout at the
# same path as outside, with build folders of its own. Needs root or sudo, and a machine that
# lets root make a mount namespace (unshare), in which the root's /proc, /sys and /dev are
# mounted and which ends with the command, mounts and all.

# Whether this machine runs the release that the Windows release is made on.
makes_windows_release() {
    [ "$(debian_codename)" = "$WINDOWS_RELEASE_CODENAME" ]
}

# The other of the two releases; fails on any other machine.
other_debian_codename() {
    case $(debian_codename) in
        bookworm) echo trixie ;;
        trixie) echo bookworm ;;
        *)
            echo "This machine runs neither Debian 12 nor Debian 13" >&2
            return 1
            ;;
    esac
}

# "Debian 12" or "Debian 13", for the codename $1.
debian_name() {
    case $1 in
        bookworm) echo "Debian 12" ;;
        trixie) echo "Debian 13" ;;
        *) echo "Debian $1" ;;
    esac
}

debian_root_folder() {
    echo "$(lumivane_cache)/debian-$1"
}

# Runs the command given as root, through sudo where the caller is not root.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Runs the command $2... inside the root of the release $1, in the root's copy of the folder the
# caller is in, with a clean environment but for a UTF-8 locale, continuous integration's flag
# and the release's time. The command sees the root's own /tmp, /dev/shm and /run, so that
# nothing it starts meets the machine's.
in_debian_root() {
    local root
    root=$(debian_root_folder "$1")
    shift
    local environment=(HOME=/root LANG=C.UTF-8 "TERM=${TERM:-dumb}"
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
    local name
    for name in CI SOURCE_DATE_EPOCH LUMIVANE_FUZZ_SECONDS; do
        [ -z "${!name:-}" ] || environment+=("$name=${!name}")
    done
    # shellcheck disable=SC2016
    as_root unshare --mount --propagation private -- bash -c '
        set -e
        root=$1
        shift
        # The root a mount of its own, as / is, so that a mount namespace can be made inside.
        mount --bind "$root" "$root"
        mount -t proc proc "$root/proc"
        mount --rbind /sys "$root/sys"
        mount --rbind /dev "$root/dev"
        for tmpfs in /dev/shm /tmp /run; do
            mount -t tmpfs -o mode=1777 tmpfs "$root$tmpfs"
        done
        exec chroot "$root" "$@"
    ' _ "$root" env -i "${environment[@]}" bash -c 'cd "$0" && exec "$@"' "$PWD" "$@"
}

# Runs the command $2... on the release $1: here where this machine runs it, else in its root.
on_debian() {
    local codename=$1
    shift
    if [ "$(debian_codename)" = "$codename" ]; then
        "$@"
    else
        in_debian_root "$codename" "$@"
    fi
}

# The root of the release $1, made where the cache has none, with the certificate authorities
# that this machine trusts, so that apt and npm reach in there what they reach out here, and
# brought up to date.
ensure_debian_root() {
    local codename=$1 root
    root=$(debian_root_folder "$codename")
    if ! as_root unshare --mount true; then
        echo "The $(debian_name "$codename") root needs a mount namespace, which this machine refuses" >&2
        return 1
    fi
    if [ ! -f "$root/.made" ]; then
        ensure_packages debootstrap
        echo "Making a root of $(debian_name "$codename") in $root (once)"
        as_root rm -rf "$root"
        as_root mkdir -p "$root"
        as_root debootstrap --variant=minbase --include=ca-certificates "$codename" "$root" \
            http://deb.debian.org/debian >"$root.log" 2>&1 ||
            { tail -n 20 "$root.log" >&2; return 1; }
        as_root rm -f "$root/etc/apt/sources.list"
        debian_sources deb "$codename" | as_root tee "$root/etc/apt/sources.list.d/debian.sources" >/dev/null
        as_root touch "$root/.made"
    fi
    # The authorities that this machine's administrator added, which update-ca-certificates
    # joins to Debian's in the root as it does here; and how names are looked up.
    as_root rm -rf "$root/usr/local/share/ca-certificates"
    as_root cp -r /usr/local/share/ca-certificates "$root/usr/local/share/"
    as_root cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    (
        cd /
        in_debian_root "$codename" update-ca-certificates --fresh >/dev/null
        in_debian_root "$codename" apt-get update -qq
        in_debian_root "$codename" env DEBIAN_FRONTEND=noninteractive apt-get dist-upgrade -y -qq \
            --no-install-recommends >/dev/null
        # git, which reads the checkout's history (the release's time is its commit's).
        in_debian_root "$codename" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
            --no-install-recommends git >/dev/null
    )
}

# Copies the checkout, as it is with its changes, into the root of the release $1, at the same
# path; the root's build folders and npm's modules are its own, and stay.
sync_into_debian_root() {
    local root
    root=$(debian_root_folder "$1")
    ensure_packages rsync
    as_root mkdir -p "$root$PWD"
    as_root rsync -a --delete --no-owner --no-group --exclude='/build*/' --exclude=node_modules/ \
        --exclude=/.cache/ ./ "$root$PWD/"
}

# Brings the Windows release that the root of the release $1 made in its copy of the checkout
# into this checkout's build/windows: the zip, the installer and their checksums.
copy_windows_release_from_root() {
    local made
    made=$(debian_root_folder "$1")$PWD/build/windows
    rm -f build/windows/lumivane-*.zip build/windows/lumivane-*-setup.exe build/windows/SHA256SUMS
    mkdir -p build/windows
    cp "$made"/lumivane-*.zip "$made"/lumivane-*-setup.exe "$made/SHA256SUMS" build/windows/
}
