#!/usr/bin/env bash
# usage: tools/try-on-debian/inside.sh RELEASE ROOT COMMIT COMMAND [ARGUMENT...]
# The part of tools/try-on-debian.sh that runs in the namespaces it makes: it makes the root with
# mmdebstrap, mounts what the root needs, and runs the command in it. It refuses to run anywhere
# else: it must be the first process of its own process namespace, in a user namespace whose root
# is not this machine's root. Started by tools/try-on-debian.sh only.
#   RELEASE  the Debian release (bookworm, trixie, sid...)
#   ROOT     the empty folder to make the root in, writable by this namespace's root
#   COMMIT   the commit of the clone, for the messages
#   COMMAND  run as the root's root in /root/trovel
# environment:
#   TROVEL_DEBIAN_MIRROR, TROVEL_DEBIAN_DISPLAY  as tools/try-on-debian.sh
# installs: nothing on this machine; the root's packages in ROOT
set -euo pipefail
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh" --here
trovel_tool=try-on-debian

# One block, read whole before it runs: a run takes minutes, and this file may change meanwhile.
{

[[ ${1:-} != --help && ${1:-} != -h ]] || tool_usage 0
# On this machine's own user namespace, uid_map maps every id to itself.
read -r inner outer _ </proc/self/uid_map
if [[ $$ -ne 1 || $inner -ne 0 || $outer -eq 0 ]]; then
    die "inside.sh runs only in the namespaces that tools/try-on-debian.sh makes; run that instead"
fi
[[ $# -ge 4 ]] || usage_error "say the release, the root, the commit and the command"
release=$1 root=$2 commit=$3
shift 3

started=$(date +%s)
echo "try-on-debian: making a $release root in $root"
# mmdebstrap takes this namespace's root for root: it makes no user namespace of its own, only its
# mount, process, UTS and IPC ones, and binds this machine's device files into the root while it
# installs. The unstable suite carries a date after which apt refuses its list; a registry that is
# a snapshot can be past it. Only this root reads it anyway.
if ! mmdebstrap --mode=unshare --variant=minbase --include=git \
        --aptopt='Acquire::Check-Valid-Until "false"' "$release" "$root" \
        "${TROVEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}" >"$root.mmdebstrap.log" 2>&1; then
    tail -n 5 "$root.mmdebstrap.log" >&2
    die "mmdebstrap failed; its log: $root.mmdebstrap.log"
fi
# No package's install script starts a daemon.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The clone and the files to copy, made ready by the first part as this namespace's root's.
shopt -s dotglob
mv "$root.home"/* "$root/root/"
shopt -u dotglob
bootstrapped=$(date +%s)
echo "try-on-debian: $(sed -n 's/^PRETTY_NAME="\(.*\)"$/\1/p' "$root/etc/os-release"), made in" \
     "$((bootstrapped - started)) s; running '$*' at commit $commit"

# The root becomes this mount namespace's own root below (pivot_root): it is a mount, made before
# the ones under it.
mount --bind "$root" "$root"
# This process namespace's own /proc, its /proc/sys read-only.
mount -t proc -o nosuid,nodev,noexec proc "$root/proc"
mount --bind "$root/proc/sys" "$root/proc/sys"
mount -o remount,bind,ro "$root/proc/sys"
# A namespace that does not own the network namespace cannot mount a sysfs: this machine's, bound
# with what is mounted under it, and read-only.
mount --rbind /sys "$root/sys"
mount -o remount,bind,ro "$root/sys"
# A /dev of the root's own, in a folder that what runs inside may change without touching this
# machine's /dev: the device files the first part made (a user namespace makes none), bound one by
# one.
mount -t tmpfs -o mode=755,nosuid tmpfs "$root/dev"
for device in "$root.dev"/*; do
    touch "$root/dev/${device##*/}"
    mount --bind "$device" "$root/dev/${device##*/}"
done
mkdir "$root/dev/pts" "$root/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
mount -t tmpfs -o nosuid,nodev tmpfs "$root/dev/shm"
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
    mount --rbind /tmp/.X11-unix "$root/tmp/.X11-unix"
    mount -o remount,bind,ro "$root/tmp/.X11-unix"
    environment+=("DISPLAY=$TROVEL_DEBIAN_DISPLAY")
fi

# The capabilities that a container's root has no use for leave the bounding set, as
# systemd-nspawn drops them: loading modules, making device files, raw I/O, the clock, rebooting,
# the kernel log. This namespace's root holds them over nothing of this machine's anyway; the rest
# (mounting FUSE and making namespaces, for the reproducibility check) stay for the command.
dropped=-sys_module,-mknod,-sys_rawio,-sys_time,-sys_boot,-syslog,-sys_pacct,-wake_alarm
dropped+=,-block_suspend,-mac_admin,-mac_override,-audit_control,-audit_read,-bpf,-perfmon
dropped+=,-net_admin
# The root becomes this mount namespace's root, and this machine's files leave it: not a chroot,
# in which no program may make a user namespace of its own (the reproducibility check makes one to
# vary the host name). The lazy unmount is the root's own umount; what comes after, the root's.
status=0
setpriv --bounding-set "$dropped" -- bash -c \
    'cd "$1" && pivot_root . . && umount --lazy . && cd /root/trovel && shift &&
     exec /usr/bin/env -i "$@"' \
    try-on-debian "$root" "${environment[@]}" /bin/bash -c 'exec "$@"' try-on-debian "$@" \
    </dev/null || status=$?
finished=$(date +%s)
echo "try-on-debian: $release, commit $commit: '$*' exited with $status after" \
     "$((finished - bootstrapped)) s (root made in $((bootstrapped - started)) s) on $(date -u +%F)"
exit "$status"
}
