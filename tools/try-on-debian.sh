#!/usr/bin/env bash
# usage: tools/try-on-debian.sh RELEASE [COMMAND [ARGUMENT...]]
# Runs a command in a fresh root of a Debian release, as a newcomer's new machine would: the root is
# made anew with debootstrap from the Debian package registry (a minimal system with git, nothing
# else), this repository's last commit is cloned into it, and the command runs there under chroot
# with root's ordinary environment and no display. The root stays afterwards for a look, in
# /var/tmp/trovel-debian/RELEASE; the next run of the same release removes it first. Installing
# takes minutes: this is a step before a release (docs/releasing.md), not a test. Needs root.
#   RELEASE  a Debian release by its name (bookworm, trixie, sid...) or 12, 13 or unstable
#   COMMAND  run in the clone's folder, /root/trovel; tools/test.sh when none is given
# environment:
#   TROVEL_DEBIAN_MIRROR   the registry to install from (http://deb.debian.org/debian)
#   TROVEL_DEBIAN_DISPLAY  an X display of this machine (say :7, a tools/virtual-display.sh or
#                          Xvfb one) that the command gets as its DISPLAY, for tools/play.sh
#   TROVEL_DEBIAN_COPY     files of this machine (separated by spaces) copied into the root's
#                          /root first: a release zip, for trying the README's player commands
# installs: nothing on this machine (it needs debootstrap: apt-get install debootstrap); inside
#   the root, whatever the command installs
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

case ${1:-} in
    --help | -h) tool_usage 0 ;;
    "") echo "try-on-debian.sh: say which Debian release" >&2; tool_usage 2 ;;
    -*) echo "try-on-debian.sh: unknown argument '$1'" >&2; tool_usage 2 ;;
esac
case $1 in
    12) release=bookworm ;;
    13) release=trixie ;;
    unstable) release=sid ;;
    *) release=$1 ;;
esac
shift
[[ $release =~ ^[a-z]+$ ]] || { echo "try-on-debian.sh: '$release' is not a release name" >&2; exit 2; }
command=("$@")
[[ ${#command[@]} -gt 0 ]] || command=(tools/test.sh)
if [[ ${command[0]} == -* ]]; then
    echo "try-on-debian.sh: unknown argument '${command[0]}'" >&2
    tool_usage 2
fi

if [[ $(id -u) -ne 0 ]]; then
    echo "try-on-debian: making a root and entering it needs root" >&2
    exit 1
fi
if ! command -v debootstrap >/dev/null; then
    echo "try-on-debian: debootstrap is missing: apt-get install debootstrap" >&2
    exit 1
fi
copies=(${TROVEL_DEBIAN_COPY:-})
for file in "${copies[@]}"; do
    [[ -f $file ]] || { echo "try-on-debian: no file $file to copy into the root" >&2; exit 1; }
done
display=${TROVEL_DEBIAN_DISPLAY:-}
if [[ -n $display && ! -S /tmp/.X11-unix/X${display#:} ]]; then
    echo "try-on-debian: no X display $display on this machine (/tmp/.X11-unix/X${display#:})" >&2
    exit 1
fi

root=/var/tmp/trovel-debian/$release
mounted() { findmnt -rn -o TARGET | grep -q "^$root/"; }
unmount_all() {
    # Deepest first; what is left busy is detached.
    local target
    for target in $(findmnt -rn -o TARGET | grep "^$root/" | sort -r || true); do
        umount "$target" 2>/dev/null || umount -l "$target"
    done
}
unmount_all
if mounted; then
    echo "try-on-debian: something is still mounted under $root; not removing it" >&2
    exit 1
fi
# Never across into another file system: a mount left behind is not followed.
rm -rf --one-file-system "$root"
mkdir -p "$root"
trap unmount_all EXIT

commit=$(git rev-parse --short HEAD)
started=$(date +%s)
echo "try-on-debian: making a $release root in $root"
if ! debootstrap --variant=minbase --include=git "$release" "$root" \
        "${TROVEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}" >"$root.debootstrap.log" 2>&1; then
    echo "try-on-debian: debootstrap failed; its log: $root.debootstrap.log" >&2
    tail -n 5 "$root.debootstrap.log" >&2
    exit 1
fi
# The unstable suite carries a date after which apt refuses its list; a registry that is a snapshot
# can be past it. Only this root reads it anyway.
echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99trovel-snapshot"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git clone --quiet --no-local "$trovel_root" "$root/root/trovel"
[[ ${#copies[@]} -eq 0 ]] || cp "${copies[@]}" "$root/root/"
bootstrapped=$(date +%s)
echo "try-on-debian: $(sed -n 's/^PRETTY_NAME="\(.*\)"$/\1/p' "$root/etc/os-release"), made in" \
     "$((bootstrapped - started)) s; running '${command[*]}' at commit $commit"

mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
# A /dev of the root's own, not this machine's: what runs inside (a package's scripts, a test)
# may remove or replace device files, and must not touch this machine's /dev/null.
mount -t tmpfs -o mode=755,nosuid tmpfs "$root/dev"
for device in "null 1 3" "zero 1 5" "full 1 7" "random 1 8" "urandom 1 9" "tty 5 0" \
              "fuse 10 229"; do
    read -r name major minor <<<"$device"
    mknod -m 666 "$root/dev/$name" c "$major" "$minor"
done
mkdir "$root/dev/pts" "$root/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
mount -t tmpfs tmpfs "$root/dev/shm"
ln -s pts/ptmx "$root/dev/ptmx"
ln -s /proc/self/fd "$root/dev/fd"
ln -s /proc/self/fd/0 "$root/dev/stdin"
ln -s /proc/self/fd/1 "$root/dev/stdout"
ln -s /proc/self/fd/2 "$root/dev/stderr"
environment=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
             TERM=${TERM:-dumb} ${CI:+CI=$CI})
if [[ -n $display ]]; then
    mkdir -p "$root/tmp/.X11-unix"
    mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    environment+=(DISPLAY="$display")
fi
status=0
chroot "$root" /usr/bin/env -i "${environment[@]}" /bin/bash -c 'cd /root/trovel && exec "$@"' \
    try-on-debian "${command[@]}" </dev/null || status=$?
finished=$(date +%s)
echo "try-on-debian: $release, commit $commit: '${command[*]}' exited with $status after" \
     "$((finished - bootstrapped)) s (root made in $((bootstrapped - started)) s) on $(date -u +%F)"
exit "$status"
