#!/usr/bin/env bash
# usage: tools/try-on-debian.sh RELEASE [COMMAND [ARGUMENT...]]
# Runs a command in a fresh root of a Debian release, as a newcomer's new machine would, where
# nothing that it does reaches this machine: the root is made anew with mmdebstrap from the Debian
# package registry (a minimal system with git, nothing else), this repository's last commit is
# cloned into it, and the command runs there as its root with root's ordinary environment and no
# display. Its root is the root of a user namespace, one of root's subordinate ids outside it,
# with no power over this machine: its own mounts, processes, host name and IPC, /proc/sys
# read-only, no module loading or device files; this machine's network, for apt. The root stays
# afterwards for a look, in /var/tmp/trovel-debian/RELEASE by its name (12 is bookworm), its files
# owned by the subordinate ids; the next run of the same release removes it first, and one run of
# a release at a time: while one runs, another of that release is refused. Every process in it
# ends with the tool, however the tool ends (Ctrl-C, SIGTERM, SIGKILL), and its mounts with them.
# Installing takes minutes: this is a step before a release (docs/releasing.md), not a test. Needs
# root, with a range of 65536 subordinate user and group ids (/etc/subuid, /etc/subgid).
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
# installs: nothing on this machine (it needs mmdebstrap and uidmap: apt-get install mmdebstrap
#   uidmap); inside the root, whatever the command installs
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# One block, read whole before it runs: a run takes minutes, and this file may change meanwhile.
{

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
# What can fail before any download comes first. Run as root in a checkout that another user owns,
# git refuses it ("dubious ownership"), and the clone below would fail.
commit=$(git -C "$trovel_root" rev-parse --short HEAD) ||
    die "git cannot read this checkout (its message above), which the root gets a clone of"
command -v mmdebstrap >/dev/null || die "mmdebstrap is missing: apt-get install mmdebstrap"
command -v newuidmap >/dev/null || die "newuidmap is missing: apt-get install uidmap"
# The root's root is one of root's subordinate ids here, and its users the ones after it: the
# first range of at least 65536 that /etc/subuid (and /etc/subgid) gives root.
first_subordinate_id() {  # FILE
    awk -F: '($1 == "root" || $1 == "0") && $3 >= 65536 { print $2; exit }' "$1" 2>/dev/null
}
uid=$(first_subordinate_id /etc/subuid)
gid=$(first_subordinate_id /etc/subgid)
if [[ -z $uid || -z $gid ]]; then
    die "root has no range of 65536 subordinate user and group ids (/etc/subuid, /etc/subgid)" \
        "for the root's users; for example: usermod --add-subuids 100000-165535" \
        "--add-subgids 100000-165535 root"
fi
read -ra copies <<<"${TROVEL_DEBIAN_COPY:-}"
for file in "${copies[@]}"; do
    [[ -f $file ]] || die "no file $file to copy into the root"
done
display=${TROVEL_DEBIAN_DISPLAY:-}
if [[ -n $display && ! -S /tmp/.X11-unix/X${display#:} ]]; then
    die "no X display $display on this machine (/tmp/.X11-unix/X${display#:})"
fi
namespaces=(--map-users="$uid,0,65536" --map-groups="$gid,0,65536" --setuid 0 --setgid 0
            --mount --propagation private --pid --uts --ipc --fork)
unshare "${namespaces[@]}" true 2>/dev/null ||
    die "this machine refuses a user namespace with root's subordinate ids, or private mount," \
        "process, UTS and IPC namespaces in it (unshare), which the root needs"

# The roots' folder is root's alone: in a folder others can write to (/var/tmp itself), another
# user could put a link where the root is about to be made.
roots=${TROVEL_DEBIAN_ROOTS:-/var/tmp/trovel-debian}
[[ -e $roots ]] || mkdir -m 755 "$roots"
if [[ -L $roots || ! -d $roots || $(stat -c %u "$roots") -ne 0 ||
      $(( $(stat -c %#a "$roots") & 8#022 )) -ne 0 ]]; then
    die "$roots must be a folder of root's that nobody else can write to, not a link"
fi
root=$roots/$release
# One run of a release at a time: a second would remove the first one's root while it runs. The
# lock is this tool's alone (not handed to the root) and goes with it, however it ends.
exec {lock}>"$root.lock"
flock --nonblock "$lock" ||
    die "another run of the $release root is under way (it holds $root.lock); wait for it to end"
# The mounts of an earlier run were in its namespaces and went with them: what is left is files.
rm -rf --one-file-system "$root" "$root.home" "$root.dev" "$root.mmdebstrap.log"
# What the root's root makes, it makes in folders of its own: the root, its log, and what goes in
# its /root, the clone and the files to copy, made here by this machine's root, who can read them.
mkdir -m 755 "$root" "$root.home" "$root.dev"
git clone --quiet --no-local "$trovel_root" "$root.home/trovel"
[[ ${#copies[@]} -eq 0 ]] || cp "${copies[@]}" "$root.home/"
touch "$root.mmdebstrap.log"
# The device files of the root's /dev, which a user namespace cannot make: the same devices as
# this machine's, open to every user as Debian makes them (this machine's /dev/fuse may be root's
# alone, and the root's root is not root here). They go when the run ends, or with the next run.
for device in "null 1 3" "zero 1 5" "full 1 7" "random 1 8" "urandom 1 9" "tty 5 0" \
              "fuse 10 229"; do
    read -r name major minor <<<"$device"
    mknod -m 666 "$root.dev/$name" c "$major" "$minor"
done
chown -hR "$uid:$gid" "$root" "$root.home" "$root.dev" "$root.mmdebstrap.log"
# The namespace's root is another user on this machine: the folders on the way to the root and to
# the second part must be open to it.
setpriv --reuid="$uid" --regid="$gid" --clear-groups -- bash -c '[[ -w $1 && -r $2 && -r $3 ]]' \
        reach "$root" "$trovel_root/tools/try-on-debian/inside.sh" "$trovel_root/tools/common.sh" ||
    die "the root's root (user $uid here) cannot write to $root or read $trovel_root/tools:" \
        "a folder on the way is closed to other users"

# The second part runs in namespaces of its own, as the root of a user namespace that is one of
# root's subordinate ids outside it and holds nothing of this machine's: private mounts (none of
# them reaches this machine's), its own host name and IPC, and a process namespace whose every
# process the kernel ends when its first one (the second part) ends. That one ends when unshare
# does (setpriv's parent-death signal, set again after unshare took the namespace's root's ids,
# which clear it), and unshare ends when this tool does, even by SIGKILL; while it waits it
# ignores SIGTERM and SIGINT, so this tool passes them on as SIGKILL.
setpriv --pdeathsig KILL -- unshare "${namespaces[@]}" -- setpriv --pdeathsig KILL -- \
    "$trovel_root/tools/try-on-debian/inside.sh" "$release" "$root" "$commit" "${command[@]}" \
    {lock}>&- &
namespace=$!
trap 'kill -KILL "$namespace" 2>/dev/null' TERM INT
status=0
while true; do
    wait "$namespace" && status=0 || status=$?
    # A wait cut short by a signal returns above 128 while the namespace still runs.
    kill -0 "$namespace" 2>/dev/null || break
done
rm -rf --one-file-system "$root.home" "$root.dev"
exit "$status"
}
