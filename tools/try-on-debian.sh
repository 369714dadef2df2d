#!/usr/bin/env bash
# usage: tools/try-on-debian.sh RELEASE [COMMAND [ARGUMENT...]]
# Runs a command in a fresh root of a Debian release, as a newcomer's new machine would: the root is
# made anew with debootstrap from the Debian package registry (a minimal system with git, nothing
# else), this repository's last commit is cloned into it, and the command runs there under chroot
# with root's ordinary environment and no display. The root stays afterwards for a look, in
# /var/tmp/trovel-debian/RELEASE; the next run of the same release removes it first. Everything
# runs in private mount and process namespaces: the root's mounts exist only there, and every
# process in it ends with the tool, however the tool ends (Ctrl-C, SIGTERM, SIGKILL). Installing
# takes minutes: this is a step before a release (docs/releasing.md), not a test. Needs root.
#   RELEASE  a Debian release by its name (bookworm, trixie, sid...) or 12, 13 or unstable
#   COMMAND  run in the clone's folder, /root/trovel; tools/test.sh when none is given
# environment:
#   TROVEL_DEBIAN_MIRROR   the registry to install from (http://deb.debian.org/debian)
#   TROVEL_DEBIAN_DISPLAY  an X display of this machine (say :7, a tools/virtual-display.sh or
#                          Xvfb one) that the command gets as its DISPLAY, for tools/play.sh
#   TROVEL_DEBIAN_COPY     files of this machine (separated by spaces) copied into the root's
#                          /root first: a release zip, for trying the README's player commands
#   TROVEL_DEBIAN_ROOTS    the folder of the roots (/var/tmp/trovel-debian); made by root, not a
#                          link, and writable by nobody else
# installs: nothing on this machine (it needs debootstrap: apt-get install debootstrap); inside
#   the root, whatever the command installs
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# The second part, in the namespaces (below): make the root, enter it, run the command.
#   try-on-debian.sh --in-namespace RELEASE ROOT COMMIT COMMAND...
if [[ ${1:-} == --in-namespace ]]; then
    release=$2 root=$3 commit=$4
    shift 4
    started=$(date +%s)
    echo "try-on-debian: making a $release root in $root"
    # debootstrap mounts /proc and /sys in the root itself: in this namespace too.
    if ! debootstrap --variant=minbase --include=git "$release" "$root" \
            "${TROVEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}" >"$root.debootstrap.log" 2>&1; then
        tail -n 5 "$root.debootstrap.log" >&2
        die "debootstrap failed; its log: $root.debootstrap.log"
    fi
    # The unstable suite carries a date after which apt refuses its list; a registry that is a
    # snapshot can be past it. Only this root reads it anyway.
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99trovel-snapshot"
    # No package's install script starts a daemon.
    printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
    chmod 755 "$root/usr/sbin/policy-rc.d"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    git clone --quiet --no-local "$trovel_root" "$root/root/trovel"
    read -ra copies <<<"${TROVEL_DEBIAN_COPY:-}"
    [[ ${#copies[@]} -eq 0 ]] || cp "${copies[@]}" "$root/root/"
    bootstrapped=$(date +%s)
    echo "try-on-debian: $(sed -n 's/^PRETTY_NAME="\(.*\)"$/\1/p' "$root/etc/os-release"), made in" \
         "$((bootstrapped - started)) s; running '$*' at commit $commit"

    mount -t proc proc "$root/proc"
    mount -t sysfs -o ro sysfs "$root/sys"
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
                 "TERM=${TERM:-dumb}")
    [[ -z ${CI:-} ]] || environment+=("CI=$CI")
    if [[ -n ${TROVEL_DEBIAN_DISPLAY:-} ]]; then
        mkdir -p "$root/tmp/.X11-unix"
        mount --bind -o ro /tmp/.X11-unix "$root/tmp/.X11-unix"
        environment+=("DISPLAY=$TROVEL_DEBIAN_DISPLAY")
    fi
    status=0
    chroot "$root" /usr/bin/env -i "${environment[@]}" /bin/bash -c 'cd /root/trovel && exec "$@"' \
        try-on-debian "$@" </dev/null || status=$?
    finished=$(date +%s)
    echo "try-on-debian: $release, commit $commit: '$*' exited with $status after" \
         "$((finished - bootstrapped)) s (root made in $((bootstrapped - started)) s) on $(date -u +%F)"
    exit "$status"
fi

case ${1:-} in
    --help | -h) tool_usage 0 ;;
    "") usage_error "say which Debian release" ;;
    -*) usage_error "unknown argument '$1'" ;;
esac
case $1 in
    12) release=bookworm ;;
    13) release=trixie ;;
    unstable) release=sid ;;
    *) release=$1 ;;
esac
shift
[[ $release =~ ^[a-z]+$ ]] || usage_error "'$release' is not a release name (bookworm, trixie, sid...)"
command=("$@")
[[ ${#command[@]} -gt 0 ]] || command=(tools/test.sh)
[[ ${command[0]} != -* ]] || usage_error "unknown argument '${command[0]}'"

[[ $(id -u) -eq 0 ]] || die "making a root and entering it needs root"
command -v debootstrap >/dev/null || die "debootstrap is missing: apt-get install debootstrap"
read -ra copies <<<"${TROVEL_DEBIAN_COPY:-}"
for file in "${copies[@]}"; do
    [[ -f $file ]] || die "no file $file to copy into the root"
done
display=${TROVEL_DEBIAN_DISPLAY:-}
if [[ -n $display && ! -S /tmp/.X11-unix/X${display#:} ]]; then
    die "no X display $display on this machine (/tmp/.X11-unix/X${display#:})"
fi
unshare --mount --pid --fork true 2>/dev/null ||
    die "this machine refuses private mount and process namespaces (unshare), which the root needs"

# The roots' folder is root's alone: in a folder others can write to (/var/tmp itself), another
# user could put a link where the root is about to be made.
roots=${TROVEL_DEBIAN_ROOTS:-/var/tmp/trovel-debian}
[[ -e $roots ]] || mkdir -m 755 "$roots"
if [[ -L $roots || ! -d $roots || $(stat -c %u "$roots") -ne 0 ||
      $(( $(stat -c %#a "$roots") & 8#022 )) -ne 0 ]]; then
    die "$roots must be a folder of root's that nobody else can write to, not a link"
fi
root=$roots/$release
# The mounts of an earlier run were in its namespaces and went with them: what is left is files.
rm -rf --one-file-system "$root"
mkdir -m 755 "$root"

# The second part runs in namespaces of its own: private mounts (none of them reaches this
# machine's), and a process namespace whose every process the kernel ends when its first one
# (this tool's second part) ends, and that one ends when unshare does (--kill-child). unshare
# ends when this tool does, even by SIGKILL (setpriv's parent-death signal); while it waits it
# ignores SIGTERM and SIGINT, so this tool passes them on as SIGKILL.
setpriv --pdeathsig KILL -- unshare --mount --propagation private --pid --fork --kill-child \
    --mount-proc "$0" --in-namespace "$release" "$root" "$(git rev-parse --short HEAD)" \
    "${command[@]}" &
namespace=$!
trap 'kill -KILL "$namespace" 2>/dev/null' TERM INT
status=0
while true; do
    wait "$namespace" && status=0 || status=$?
    # A wait cut short by a signal returns above 128 while the namespace still runs.
    kill -0 "$namespace" 2>/dev/null || break
done
exit "$status"
