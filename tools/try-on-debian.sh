#!/usr/bin/env bash
# usage: tools/try-on-debian.sh RELEASE [COMMAND [ARGUMENT...]]
# Runs a command in a fresh root of a Debian release, as a newcomer's new machine would: the root
# is made anew with mmdebstrap (a minimal system with git) from the Debian archives this machine's
# apt uses, this repository's last commit is cloned into it, and the command runs there as its
# root, in a systemd-nspawn container. The root's files are owned by root's subordinate ids here,
# and the container's root is the first of them: no user of this machine. What the tool's test
# tries from inside and sees fail: pushing keys into the terminal the tool was started from (the
# command gets pipes and /dev/null, never a terminal, in a session of its own), changing this
# machine's host name or a sysctl, making a read-only mount of this machine's (the X socket
# folder) writable, making a device file, loading a module, and leaving a process or a mount
# after the tool ends by SIGTERM or SIGKILL. The network is this machine's, for apt, and with it
# the abstract sockets of this machine's programs: an X server here that lets in any local program
# (Xvfb without -auth) lets the command in too, TROVEL_DEBIAN_DISPLAY or not. The root
# stays afterwards for a look, in /var/tmp/trovel-debian/RELEASE by its name (12 is bookworm),
# beside the stamp the tool made with it (RELEASE.stamp) and mmdebstrap's log; the next run of the
# release empties it, and only a root whose stamp says this tool made it: anything else by that
# name is left alone and the tool stops. One run of a release at a time. Installing takes minutes:
# this is a step before a release (docs/releasing.md), not a test. Needs root, with a range of
# 65536 subordinate user and group ids starting at the same number (/etc/subuid, /etc/subgid).
#   RELEASE  a Debian release by its name (bookworm, trixie, sid...) or 12, 13 or unstable
#   COMMAND  run in the clone's folder, /root/trovel; tools/test.sh when none is given
# environment:
#   TROVEL_DEBIAN_DISPLAY  an X display of this machine that lets in a program without its
#                          cookie (say Xvfb :7, started without -auth; xvfb-run's, and so
#                          tools/virtual-display.sh's, refuse the command, which gets no cookie),
#                          that the command gets as its DISPLAY, for tools/play.sh; the X socket
#                          folder is bound in read-only
#   TROVEL_DEBIAN_COPY     files of this machine (separated by spaces) copied into the root's
#                          /root first: a release zip, for trying the README's player commands
#   TROVEL_DEBIAN_ROOTS    the folder of the roots (/var/tmp/trovel-debian), from /; root's, not
#                          a link, writable by nobody else, and open on the way to the root's root
# installs: nothing on this machine (it needs mmdebstrap, systemd-nspawn and newuidmap: apt-get
#   install mmdebstrap systemd-container uidmap); inside the root, whatever the command installs
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

# Why systemd-nspawn: the root must install packages with apt (a range of users, which
# bubblewrap's single mapped user lacks), mount FUSE (disorderfs), make a user namespace of its own
# (the reproducibility check varies the host name), run 32-bit code and reach an X display; nspawn
# gives a range of users (--private-users), a session of the command's own, its own /dev,
# /proc/sys read-only, mounts it makes before entering the user namespace (so their read-only
# flags are locked), and a reduced set of capabilities; it runs without systemd as PID 1
# (--register=no --keep-unit). What it does not do, the tool does: its pipe mode hands the command
# whatever it is given, so the tool gives it pipes and /dev/null, never a terminal; mmdebstrap run
# by root makes root's files root's on this machine, and nspawn's own shift of them takes only
# ranges that start at a multiple of 65536 (Debian gives 100000), so mmdebstrap runs as the root
# of a user namespace of the subordinate ids; and nspawn killed leaves its container running and
# its lock in /run, so it runs as the first child of a process namespace of its own, which the
# kernel ends when the tool ends, with a /run of its own.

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
for program in mmdebstrap:mmdebstrap systemd-nspawn:systemd-container newuidmap:uidmap; do
    command -v "${program%:*}" >/dev/null ||
        die "${program%:*} is missing: apt-get install ${program#*:}"
done
# The root's root is one of root's subordinate ids here, and its users the ones after it: the
# first range of at least 65536 that /etc/subuid (and /etc/subgid) gives root. nspawn maps users
# and groups from one number.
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
[[ $uid == "$gid" ]] ||
    die "root's subordinate users start at $uid and groups at $gid: systemd-nspawn maps both" \
        "from one number"
# The tool works from the checkout: a relative path would be read from there, not from where the
# tool was started.
roots=${TROVEL_DEBIAN_ROOTS:-/var/tmp/trovel-debian}
[[ $roots == /* ]] ||
    die "TROVEL_DEBIAN_ROOTS is '$roots', a relative path; name the roots' folder from /"
read -ra copies <<<"${TROVEL_DEBIAN_COPY:-}"
for file in "${copies[@]}"; do
    [[ -f $file ]] || die "no file $file to copy into the root"
    [[ ${file##*/} != trovel ]] ||
        die "$file cannot be copied into the root's /root, where trovel is the clone's folder;" \
            "rename it"
done
display=${TROVEL_DEBIAN_DISPLAY:-}
if [[ -n $display && ! -S /tmp/.X11-unix/X${display#:} ]]; then
    die "no X display $display on this machine (/tmp/.X11-unix/X${display#:})"
fi
# mmdebstrap runs as the root of a user namespace of the subordinate ids, which it takes for root:
# the root's files are theirs from the start.
as_subordinate_root=(--map-users="$uid,0,65536" --map-groups="$gid,0,65536" --setuid 0 --setgid 0)
unshare "${as_subordinate_root[@]}" true ||
    die "this machine refuses a user namespace of root's subordinate ids (unshare, its message" \
        "above), in which mmdebstrap makes the root"

# The Debian archives this machine's apt installs from, by the origin and label of their Release
# files (the main one and the security one); with none, mmdebstrap's own default. A stable release
# gets its updates and security suites, as a new machine of it has them; unstable has neither.
# shellcheck disable=SC2016 # apt's fields, not the shell's
indextargets=$(apt-get indextargets --format '$(ORIGIN) $(LABEL) $(TARGET_OF) $(REPO_URI)') ||
    die "apt-get indextargets failed (its message above): cannot read this machine's apt sources"
archive=$(awk '$1 == "Debian" && $2 == "Debian" && $3 == "deb" { print $4; exit }' \
              <<<"$indextargets")
security=$(awk '$1 == "Debian" && $2 == "Debian-Security" && $3 == "deb" { print $4; exit }' \
               <<<"$indextargets")
mirrors=()
if [[ -n $archive ]]; then
    mirrors=("deb $archive $release main")
    case $release in
        sid | unstable | experimental) ;;
        *)
            mirrors+=("deb $archive $release-updates main")
            if [[ -n $security ]]; then
                mirrors+=("deb $security $release-security main")
            else
                echo "try-on-debian: this machine's apt uses no Debian security archive: the root" \
                     "gets no $release-security suite"
            fi
            ;;
    esac
else
    echo "try-on-debian: this machine's apt lists name no Debian archive: mmdebstrap's default"
fi

# The roots' folder is root's alone: in a folder others can write to (/var/tmp itself), another
# user could put a link where the root is about to be made.
[[ -e $roots || -L $roots ]] || mkdir -m 755 "$roots" || die "cannot make $roots"
owner_and_mode=$(stat -c '%u %a' "$roots") || die "cannot read the owner of $roots"
read -r owner mode <<<"$owner_and_mode"
if [[ -L $roots || ! -d $roots || $owner -ne 0 || $(( 8#$mode & 8#022 )) -ne 0 ]]; then
    die "$roots must be a folder of root's that nobody else can write to, not a link"
fi
# mmdebstrap, as the root's root, is another user on this machine: the folders on the way to the
# root must be open to it.
setpriv --reuid="$uid" --regid="$gid" --clear-groups -- test -x "$roots" ||
    die "the root's root (user $uid here) cannot reach $roots: a folder on the way is closed to" \
        "other users"
root=$roots/$release
stamp=$root.stamp
log=$root.mmdebstrap.log
# The root is removed only where the stamp that this tool wrote when it made it says so: the
# folder's device and inode, and the inode's generation where the file system keeps one (ext4 does):
# a folder made after another is removed may get its inode number. Anything else by these names is
# someone else's, and stays.
identity() {  # FOLDER
    local number generation
    number=$(stat -c '%d:%i' "$1") || return 1
    generation=$(lsattr -vd "$1" 2>/dev/null) || generation=""
    echo "$number:${generation%% *}"
}
if [[ -e $root || -L $root ]]; then
    made=$(identity "$root") || die "cannot read $root"
    if [[ -L $root || ! -d $root || -L $stamp || ! -f $stamp ||
          $(head -c 200 "$stamp") != "made by tools/try-on-debian.sh: $made" ]]; then
        die "$root was not made by this tool (no stamp $stamp saying so); it is left as it is." \
            "Remove it yourself, or set TROVEL_DEBIAN_ROOTS to another folder"
    fi
    exec {lock}<"$root"
    flock --nonblock "$lock" ||
        die "another run of the $release root is under way (it holds $root); wait for it to end"
    # Its mounts were in the namespaces of its run and went with them: what is left is files.
    find "$root" -mindepth 1 -maxdepth 1 -exec rm -rf --one-file-system {} +
else
    [[ ! -e $stamp && ! -L $stamp && ! -e $log && ! -L $log ]] ||
        die "$stamp or $log are there without the root they would go with; they are not this" \
            "tool's and are left as they are. Set TROVEL_DEBIAN_ROOTS to another folder"
    mkdir -m 755 "$root"
    exec {lock}<"$root"
    flock --nonblock "$lock" ||
        die "another run of the $release root is under way (it holds $root); wait for it to end"
    made=$(identity "$root") || die "cannot read $root"
    echo "made by tools/try-on-debian.sh: $made" >"$stamp"
fi
chown "$uid:$gid" "$root"
: >"$log"

# Runs a command to its end in a process namespace whose every process the kernel ends when this
# tool ends, however it ends: unshare is killed with its parent (setpriv --pdeathsig), and its
# child, the namespace's first process, with unshare (--kill-child). While it waits, the tool ends
# it on SIGTERM and SIGINT. Sets status to the command's exit status.
#   to_the_end [UNSHARE_OPTION...] -- COMMAND [ARGUMENT...]
to_the_end() {
    local options=()
    while [[ $1 != -- ]]; do
        options+=("$1")
        shift
    done
    shift
    setpriv --pdeathsig KILL -- unshare "${options[@]}" --pid --fork --kill-child -- "$@" \
        {lock}<&- &
    local namespace=$!
    trap 'kill -KILL "$namespace" 2>/dev/null' TERM INT
    while true; do
        wait "$namespace" && status=0 || status=$?
        # A wait cut short by a signal returns above 128 while the namespace still runs.
        kill -0 "$namespace" 2>/dev/null || break
    done
    trap - TERM INT
}

started=$(date +%s)
echo "try-on-debian: making a $release root in $root"
# The unstable suite carries a date after which apt refuses its list; an archive that is a
# snapshot can be past it. Only this root reads it anyway.
to_the_end "${as_subordinate_root[@]}" -- mmdebstrap --mode=unshare --variant=minbase \
    --include=git --aptopt='Acquire::Check-Valid-Until "false"' "$release" "$root" \
    "${mirrors[@]}" >"$log" 2>&1
if [[ $status -ne 0 ]]; then
    tail -n 5 "$log" >&2
    die "mmdebstrap failed; its log: $log"
fi
# What goes in the root's /root, made by this machine's root, who can read this checkout wherever
# it is, then given to the root's root. No package's install script starts a daemon.
[[ -d $root/root && ! -L $root/root && -d $root/usr/sbin && ! -L $root/usr/sbin ]] ||
    die "mmdebstrap made no /root or /usr/sbin folder in $root"
git clone --quiet --no-local "$trovel_root" "$root/root/trovel" ||
    die "cloning this checkout into $root/root/trovel failed (git's message above)"
[[ ${#copies[@]} -eq 0 ]] || cp -- "${copies[@]}" "$root/root/" ||
    die "copying TROVEL_DEBIAN_COPY's files into $root/root failed (cp's message above)"
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
cp -L --remove-destination /etc/resolv.conf "$root/etc/resolv.conf" ||
    die "copying this machine's /etc/resolv.conf into the root, for apt there, failed (cp's" \
        "message above)"
chown -R "$uid:$gid" "$root/root/trovel" "$root/usr/sbin/policy-rc.d" "$root/etc/resolv.conf"
for file in "${copies[@]}"; do
    chown "$uid:$gid" "$root/root/${file##*/}"
done
bootstrapped=$(date +%s)
echo "try-on-debian: $(sed -n 's/^PRETTY_NAME="\(.*\)"$/\1/p' "$root/etc/os-release"), made in" \
     "$((bootstrapped - started)) s; running '${command[*]}' at commit $commit"

# The container: the root's root is the first subordinate id; it gets the command's output through
# pipes of this tool's (nspawn hands its standard input and output on as they are, and a terminal
# would let the command push keys into it), no terminal, a /dev of its own with a FUSE device open
# to its users (made in the namespace's own /run, on no disk), and of this machine's environment
# only TERM, CI and the display.
# nspawn's own lock of the root, a file beside it, would stay after a SIGKILL: the tool's lock on
# the root's folder does its work.
container=(env SYSTEMD_NSPAWN_LOCK=0 systemd-nspawn --quiet --directory="$root"
           --private-users="$uid:65536" --private-users-ownership=off --register=no --keep-unit
           --console=pipe --link-journal=no --resolv-conf=off --timezone=off --chdir=/root/trovel
           --bind=/run/trovel-fuse:/dev/fuse "--setenv=TERM=${TERM:-dumb}")
[[ -z ${CI:-} ]] || container+=("--setenv=CI=$CI")
if [[ -n $display ]]; then
    container+=(--bind-ro=/tmp/.X11-unix "--setenv=DISPLAY=$display")
fi
exec {output}> >(exec cat)
relays=("$!")
exec {errors}> >(exec cat >&2)
relays+=("$!")
to_the_end --mount --propagation private --mount-proc -- bash -c \
    'mount -t tmpfs -o mode=755 trovel-run /run && mknod -m 666 /run/trovel-fuse c 10 229 && "$@"' \
    try-on-debian "${container[@]}" -- "${command[@]}" </dev/null 1>&"$output" 2>&"$errors"
exec {output}>&- {errors}>&-
wait "${relays[@]}"
finished=$(date +%s)
echo "try-on-debian: $release, commit $commit: '${command[*]}' exited with $status after" \
     "$((finished - bootstrapped)) s (root made in $((bootstrapped - started)) s) on $(date -u +%F)"
exit "$status"
}
