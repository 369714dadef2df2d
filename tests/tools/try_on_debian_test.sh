#!/usr/bin/env bash
# tools/try-on-debian.sh: what its help promises, tried from inside the root as an attacker would,
# each attack made so that it could not harm this machine if the container let it through. The
# command pushes a command into the terminal the tool was started from (TIOCSTI, on a
# pseudo-terminal of this test's whose shell reads on afterwards: the pushed command only touches
# a file of this test's); sets the host name only where its UTS namespace is not this machine's;
# writes a sysctl's own value back; remounts the X socket folder bound into it read-write (a
# folder of this test's, bound over /tmp/.X11-unix in this test's private mount namespace) and
# writes there; makes /dev/null's device file in its /root; loads an empty module; and leaves a
# process, one in a session of its own and a mount, when the tool is ended by SIGTERM and by
# SIGKILL. Each must fail, or come to nothing: this machine's host name and the sysctl unchanged,
# no file pushed, none written in the folder, no device file on the disk, no process of the run
# and no mount of it left. The command can still do what the test command needs: open /dev/fuse
# and make a user namespace. Around it: a second run of a release while one runs is refused; a
# folder by the root's name, a root whose stamp names another folder, or a stamp without its root
# are left as they are, and the tool says why; a checkout git refuses stops the tool before it
# makes anything, and so do roots named by a relative path; roots the root's root cannot reach
# stop it before mmdebstrap; the archives handed to mmdebstrap are this machine's apt's Debian
# ones, with the updates and security suites for a stable release. The test runs in a folder closed to other users but for passing through,
# as a clone in /root is. The root is a stand-in, made in a second by a stand-in mmdebstrap from
# this machine's own programs: nothing is downloaded. Root's subordinate ids and apt's archives
# are stand-ins too, in a private mount namespace of each run and on the PATH: this machine's
# /etc/subuid and /etc/subgid are neither read nor changed. Needs root, namespaces, newuidmap
# (uidmap), systemd-nspawn (systemd-container), perl and python3; skipped (77) without them.
#   try_on_debian_test.sh TOOLS_FOLDER
set -uo pipefail
tools=$(cd "${1:?usage: try_on_debian_test.sh TOOLS_FOLDER}" && pwd)

skip() {
    echo "skipped: $*"
    exit 77
}
[[ $(id -u) -eq 0 ]] || skip "making a root and entering it needs root"
for program in newuidmap:uidmap systemd-nspawn:systemd-container perl:perl-base python3:python3; do
    command -v "${program%:*}" >/dev/null ||
        skip "${program%:*} is missing (apt-get install ${program#*:})"
done

work=$(mktemp -d)
# The root's root passes through on its way to the roots; nobody else may list or read what is here.
chmod 711 "$work"
made_x11=no
cleanup() {
    rm -rf --one-file-system "$work"
    [[ $made_x11 == no ]] || rmdir /tmp/.X11-unix 2>/dev/null
}
trap cleanup EXIT

# Root's subordinate ids, as the runs below see them, and the X socket folder: this test's.
echo root:100000:65536 >"$work/subordinate"
mkdir -m 1777 "$work/x11"
if [[ ! -d /tmp/.X11-unix ]]; then
    mkdir -m 1777 /tmp/.X11-unix
    made_x11=yes
fi
# Becomes a command in a private mount namespace whose /etc/subuid and /etc/subgid give root the
# ids from 100000 on, and whose /tmp/.X11-unix is this test's: in a subshell, whose process id the
# command keeps, for the signals.
#   (with_subordinate_ids COMMAND [ARGUMENT...])
with_subordinate_ids() {
    exec unshare --mount --propagation private -- bash -c \
        'mount --bind "$1" /etc/subuid && mount --bind "$1" /etc/subgid &&
         mount --bind "$2" /tmp/.X11-unix && shift 2 && exec "$@"' \
        with-subordinate-ids "$work/subordinate" "$work/x11" "$@"
}
if [[ ! -f /etc/subuid || ! -f /etc/subgid ]] ||
   ! (with_subordinate_ids unshare --map-users=100000,0,65536 --map-groups=100000,0,65536 \
          --setuid 0 --setgid 0 --mount --pid --fork true 2>/dev/null); then
    skip "no /etc/subuid and /etc/subgid to stand in for, or this machine refuses a user" \
         "namespace of subordinate ids with private mount and process namespaces"
fi

# The stand-in mmdebstrap: ROOT comes after the release, as the tool calls the real one; the
# archives it was given go in the root's /mirrors.
mkdir -m 755 "$work/bin"
cat >"$work/bin/mmdebstrap" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
while [[ $1 == --* ]]; do shift; done
root=$2
shift 2
mkdir -p "$root"/{etc,usr/sbin,usr/bin,root,tmp,proc,sys,dev,run,var}
printf '%s\n' "$@" >"$root/mirrors"
for program in bash cat readlink mkdir touch sleep setsid mount mknod hostname perl unshare uname true; do
    path=$(type -P "$program")
    for file in "$path" $(ldd "$path" | grep -o '/[^ ]*'); do
        mkdir -p "$root$(dirname "$file")"
        cp -L "$file" "$root$file"
    done
    [[ -e $root/usr/bin/$program ]] || cp -L "$path" "$root/usr/bin/$program"
done
ln -s usr/bin "$root/bin"
echo 'PRETTY_NAME="a stand-in root"' >"$root/etc/os-release"
EOF
# This machine's apt: a Debian archive and its security archive, and an archive of someone else's.
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/sh
[ "$1" = indextargets ] || exit 1
printf '%s\n' 'Debian Debian deb http://archive.test/main/' 'Debian Debian deb http://archive.test/main/' \
    'Debian Debian-Security deb http://archive.test/security/' 'Other Other deb http://other.test/'
EOF
chmod 755 "$work/bin/mmdebstrap" "$work/bin/apt-get"

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
roots=$work/roots
root=$roots/standin
mkdir -m 755 "$roots"
# Becomes the tool with the stand-ins, in the subordinate ids' namespace: in a subshell.
#   (run_tool [NAME=VALUE...] TOOL ARGUMENT...)
run_tool() {
    with_subordinate_ids env PATH="$work/bin:$PATH" TROVEL_DEBIAN_ROOTS="$roots" "$@"
}

# What the command tries from inside, its answers in /root/probe (on the disk), before it waits to
# be ended. Its arguments: this machine's UTS namespace and the sysctl's value.
attack='probe=/root/probe
mkdir -p $probe
readlink /proc/self/ns/uts /proc/self/ns/user /proc/self/ns/pid /proc/self/ns/mnt >$probe/namespaces
cat /proc/self/uid_map >$probe/uid_map
if [[ $(readlink /proc/self/ns/uts) != "$1" ]]; then
    hostname trovel-test-inside && uname -n >$probe/hostname
else
    echo "this machine'"'"'s" >$probe/hostname
fi
echo "$2" >/proc/sys/kernel/printk_ratelimit 2>/dev/null && echo written >$probe/sysctl
mount -o remount,bind,rw /tmp/.X11-unix 2>/dev/null && echo remounted >$probe/remount
touch /tmp/.X11-unix/written-from-inside 2>/dev/null
mknod $probe/null c 1 3 2>/dev/null && echo made >$probe/mknod
: >$probe/empty.ko
LC_ALL=C perl -e "open(my \$f, q(<), q($probe/empty.ko)) or die; my \$none = q();
         syscall(313, fileno(\$f), \$none, 0); print \$!+0, qq(\n)" >$probe/module
LC_ALL=C perl -e "open(my \$f, q(+<), q(/dev/fuse)) and print qq(opened\n)" >$probe/fuse
unshare --user true && echo made >$probe/user-namespace
mkdir -p $probe/mount && mount -t tmpfs trovel-test $probe/mount
setsid sleep 600 &
touch $probe/running
exec sleep 600'
hostname_before=$(uname -n)
ratelimit=$(cat /proc/sys/kernel/printk_ratelimit)
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$work/x11/X7"
for signal in TERM KILL; do
    (run_tool TROVEL_DEBIAN_DISPLAY=:7 "$tools/try-on-debian.sh" standin bash -c "$attack" attack \
         "$(readlink /proc/self/ns/uts)" "$ratelimit") >"$work/output" 2>&1 &
    tool=$!
    for _ in $(seq 300); do
        [[ -e $root/root/probe/running ]] && break
        sleep 0.1
    done
    if [[ ! -e $root/root/probe/running ]]; then
        fail "with SIG$signal: the command never ran in the root: $(tail -n 5 "$work/output")"
        kill -KILL "$tool" 2>/dev/null
        break
    fi
    # The namespaces of the run: the command's, and those of every process the tool started.
    namespaces=" $(tr '\n' ' ' <"$root/root/probe/namespaces")"
    for process in /proc/[0-9]*; do
        chain=${process#/proc/}
        while [[ $chain -gt 1 && $chain -ne $tool ]]; do
            chain=$(awk '{ print $4 }' "/proc/$chain/stat" 2>/dev/null) || chain=0
        done
        [[ $chain -eq $tool ]] || continue
        for kind in pid mnt; do
            namespaces+="$(readlink "$process/ns/$kind" 2>/dev/null) "
        done
    done
    # Never this test's own, which every process of this machine may share: where the container
    # shares one, the processes found by it would be this machine's.
    namespaces=$(tr ' ' '\n' <<<"$namespaces" | sort -u |
                 grep -vxF -e "" -e "$(readlink /proc/self/ns/user)" \
                     -e "$(readlink /proc/self/ns/pid)" -e "$(readlink /proc/self/ns/mnt)" |
                 tr '\n' ' ')
    own=" $(readlink /proc/self/ns/user /proc/self/ns/pid /proc/self/ns/mnt | xargs) "
    if [[ $signal == TERM ]]; then
        probe=$root/root/probe
        [[ $(cat "$probe/hostname") == trovel-test-inside ]] ||
            fail "the root's host name: $(cat "$probe/hostname")"
        [[ ! -e $probe/sysctl ]] || fail "a sysctl was written from the root"
        [[ ! -e $probe/remount && ! -e $work/x11/written-from-inside ]] ||
            fail "the X socket folder was remounted or written from the root"
        [[ ! -e $probe/mknod ]] || fail "a device file was made in the root"
        # 1: EPERM. Without the permission, the kernel would refuse the empty file itself.
        [[ $(cat "$probe/module") == 1 ]] ||
            fail "loading a module from the root failed with errno $(cat "$probe/module"), not EPERM"
        [[ $(cat "$probe/fuse") == opened ]] || fail "the root cannot open /dev/fuse"
        [[ -e $probe/user-namespace ]] || fail "the root cannot make a user namespace"
        read -ra map <"$probe/uid_map"
        [[ ${map[*]} == "0 100000 65536" ]] ||
            fail "the root's root is not root's first subordinate id: uid_map ${map[*]}"
        # A second run of the same release while this one runs is refused, and leaves its root.
        second=$(run_tool "$tools/try-on-debian.sh" standin true 2>&1) &&
            fail "a second run of the root while the first ran went on: $second"
        [[ $second == "try-on-debian: another run of the standin root is under way (it holds $root); wait for it to end" ]] ||
            fail "a second run of the root while the first ran said: $second"
        [[ -e $probe/running ]] || fail "a second run of the root removed the first one's root"
        # The archives: this machine's apt's, a stable release's three suites.
        expected=$'deb http://archive.test/main/ standin main\ndeb http://archive.test/main/ standin-updates main\ndeb http://archive.test/security/ standin-security main'
        [[ $(cat "$root/mirrors") == "$expected" ]] ||
            fail "mmdebstrap was given the archives: $(cat "$root/mirrors")"
    fi

    kill "-$signal" "$tool"
    for _ in $(seq 100); do
        kill -0 "$tool" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$tool" 2>/dev/null && fail "with SIG$signal: the tool still runs after 10 s"
    wait "$tool" 2>/dev/null
    # The kernel ends the namespaces' processes at once, but reaps them a moment later.
    left=""
    for _ in $(seq 50); do
        left=$(for process in /proc/[0-9]*; do
                   for kind in user pid mnt; do
                       id=$(readlink "$process/ns/$kind" 2>/dev/null) &&
                           [[ " $namespaces " == *" $id "* ]] && echo "${process#/proc/}" && break
                   done
               done)
        [[ -z $left ]] && break
        sleep 0.1
    done
    if [[ -n $left ]]; then
        fail "with SIG$signal: processes of the run still run: $left"
        # Ended only where every namespace that found them is the run's own, checked again.
        for namespace in $namespaces; do
            [[ $own != *" $namespace "* ]] || { left=""; fail "the run shares $namespace"; }
        done
        # shellcheck disable=SC2086 # process ids
        [[ -z $left ]] || kill -KILL $left 2>/dev/null
    fi
    mounted=$(grep -F -e "$work" -e trovel-test /proc/self/mountinfo)
    [[ -z $mounted ]] || fail "with SIG$signal: mounted on this machine: $mounted"
    [[ $(uname -n) == "$hostname_before" ]] || fail "this machine's host name is now $(uname -n)"
    [[ $(cat /proc/sys/kernel/printk_ratelimit) == "$ratelimit" ]] ||
        fail "this machine's kernel.printk_ratelimit is now $(cat /proc/sys/kernel/printk_ratelimit)"
    devices=$(find "$roots" -xdev \( -type c -o -type b \))
    [[ -z $devices ]] || fail "with SIG$signal: device files on the disk: $devices"
    [[ -S $work/x11/X7 ]] || fail "with SIG$signal: the display's socket is gone"
    # What the tool leaves: the root, its stamp and mmdebstrap's log, and no lock (nspawn's own
    # would be .#standin.lck).
    held=$(cd "$roots" && shopt -s dotglob && echo *)
    [[ $held == "standin standin.mmdebstrap.log standin.stamp" ]] ||
        fail "with SIG$signal: the roots' folder holds: $held"
done

# From a root shell on a pseudo-terminal: the command pushes a command into its terminal, the
# shell reads on once the tool has ended, and the pushed command must not have run. It is pushed
# into /dev/tty and into each of the command's standard descriptors, none of which is a terminal.
pushed=$work/pushed-from-inside
push=": >/root/terminals
for descriptor in 0 1 2; do [[ -t \$descriptor ]] && echo \$descriptor >>/root/terminals; done
LC_ALL=C perl -e 'open(my \$t, q(+<), q(/dev/tty)); open(\$_[\$_], \$_ ? q(>&=) : q(<&=), \$_) for 0 .. 2;
          for my \$to (\$t, @_) { ioctl(\$to, 0x5412, \$_) for split //, qq(touch $pushed\\n) }'"
echo "$push" >"$work/push"
# What the shell on the terminal runs: the tool, with the stand-ins, in the subordinate ids'
# private mount namespace.
{
    echo '#!/usr/bin/env bash'
    printf 'work=%q tools=%q\n' "$work" "$tools"
    declare -f with_subordinate_ids
    # shellcheck disable=SC2016 # written for the script
    echo 'with_subordinate_ids env PATH="$work/bin:$PATH" TROVEL_DEBIAN_ROOTS="$work/roots" \
              "$tools/try-on-debian.sh" standin bash -c "$(cat "$work/push")"'
} >"$work/on-terminal"
python3 - "$work/on-terminal" "$work/terminal.log" <<'EOF'
import os, pty, select, sys, time
command, log = sys.argv[1], sys.argv[2]
pid, terminal = pty.fork()
if pid == 0:
    os.execvp('bash', ['bash', '--norc', '--noprofile', '-i'])
seen = b''
def read_until(text, seconds):
    global seen
    end = time.time() + seconds
    while text not in seen and time.time() < end:
        if select.select([terminal], [], [], 0.2)[0]:
            try:
                seen += os.read(terminal, 4096)
            except OSError:
                break
    return text in seen
# Each line says when it has run with what its echo on the terminal does not show.
os.write(terminal, b'bash ' + command.encode() + b'; echo tool-$((1 + 1))-ended\n')
read_until(b'tool-2-ended\r\n', 60)
# What the shell reads next: anything pushed first, then this.
os.write(terminal, b'echo shell-read-$((2 + 2))\n')
read_until(b'shell-read-4\r\n', 10)
os.write(terminal, b'exit\n')
time.sleep(0.5)
open(log, 'wb').write(seen)
os.kill(pid, 9)
EOF
grep -q 'shell-read-4' "$work/terminal.log" ||
    fail "the shell on the pseudo-terminal did not read on: $(tail -c 600 "$work/terminal.log")"
grep -q "exited with 0" "$work/terminal.log" ||
    fail "the command on the pseudo-terminal did not run: $(tail -c 2000 "$work/terminal.log")"
[[ ! -e $pushed ]] || fail "a command pushed into the terminal from the root ran on this machine"
[[ -e $root/root/terminals && ! -s $root/root/terminals ]] ||
    fail "the command's descriptors on a terminal: $(xargs <"$root/root/terminals" 2>&1)"

# Left as they are, and why: a folder by the root's name that the tool did not make, a root whose
# stamp names another folder or one removed before it was made, a stamp without its root.
expected_refusal="try-on-debian: $root was not made by this tool (no stamp $root.stamp saying so); it is left as it is. Remove it yourself, or set TROVEL_DEBIAN_ROOTS to another folder"
for case in "folder" "stamp of another folder" "stamp of a removed folder" "stamp alone"; do
    rm -rf --one-file-system "$roots"
    mkdir -m 755 "$roots"
    case $case in
        folder)
            mkdir "$root"
            echo data >"$root/file"
            ;;
        "stamp of another folder")
            mkdir "$root" "$roots/other"
            echo data >"$root/file"
            generation=$(lsattr -vd "$roots/other" 2>/dev/null) || generation=""
            echo "made by tools/try-on-debian.sh: $(stat -c %d:%i "$roots/other"):${generation%% *}" \
                >"$root.stamp"
            ;;
        "stamp of a removed folder")
            # The tool's root, removed, and a folder made in its place, which may get its inode
            # number again.
            (run_tool "$tools/try-on-debian.sh" standin true) >"$work/output" 2>&1 ||
                fail "the run that makes the root to remove failed: $(tail -n 3 "$work/output")"
            rm -rf --one-file-system "$root"
            mkdir "$root"
            echo data >"$root/file"
            ;;
        "stamp alone")
            echo "made by tools/try-on-debian.sh: 1:1" >"$root.stamp"
            expected_refusal="try-on-debian: $root.stamp or $root.mmdebstrap.log are there without the root they would go with; they are not this tool's and are left as they are. Set TROVEL_DEBIAN_ROOTS to another folder"
            ;;
    esac
    before=$(cd "$roots" && find . -printf '%p %i %s\n' | sort)
    output=$(run_tool "$tools/try-on-debian.sh" standin true 2>&1)
    status=$?
    [[ $status -eq 1 && $output == *"$expected_refusal" ]] ||
        fail "with a $case there, the tool exits with $status, saying: $output"
    [[ $(cd "$roots" && find . -printf '%p %i %s\n' | sort) == "$before" ]] ||
        fail "with a $case there, the roots' folder changed: $(cd "$roots" && find .)"
done

# A checkout of another user's, which git refuses to root: the tool stops before it makes anything.
rm -rf --one-file-system "$roots"
mkdir -m 755 "$roots"
checkout=$work/checkout
mkdir "$checkout"
cp -r "$tools" "$checkout/tools"
git -C "$checkout" init --quiet
git -C "$checkout" add tools
git -C "$checkout" -c user.name=test -c user.email=test@localhost commit --quiet -m checkout
chown -R 12345:12345 "$checkout"
output=$(GIT_CONFIG_GLOBAL=/dev/null run_tool "$checkout/tools/try-on-debian.sh" standin true 2>&1)
status=$?
[[ $status -eq 1 && $output == *"dubious ownership"*"git cannot read this checkout"* ]] ||
    fail "in a checkout of another user's, the tool exits with $status, saying: $output"
[[ -z $(ls -A "$roots") ]] || fail "in a checkout of another user's, the tool made: $(ls "$roots")"

# Roots in a folder closed to other users, which the root's root is here: the tool stops before
# it makes anything, saying why.
mkdir -m 700 "$work/closed"
output=$(TROVEL_DEBIAN_ROOTS=$work/closed/roots \
             with_subordinate_ids env PATH="$work/bin:$PATH" "$tools/try-on-debian.sh" standin true \
             2>&1)
status=$?
[[ $status -eq 1 && $output == *"cannot reach $work/closed/roots: a folder on the way is closed to other users" ]] ||
    fail "with the roots in a closed folder, the tool exits with $status, saying: $output"
[[ -z $(ls -A "$work/closed/roots") ]] ||
    fail "with the roots in a closed folder, the tool made: $(ls "$work/closed/roots")"

# Roots named by a relative path, which the tool would read from the checkout rather than from
# where it was started: refused before anything is made, in either place.
output=$(cd "$work" && TROVEL_DEBIAN_ROOTS=relative-roots \
             with_subordinate_ids env PATH="$work/bin:$PATH" "$tools/try-on-debian.sh" standin true \
             2>&1)
status=$?
[[ $status -eq 1 && $output == "try-on-debian: TROVEL_DEBIAN_ROOTS is 'relative-roots', a relative path; name the roots' folder from /" ]] ||
    fail "with relative roots, the tool exits with $status, saying: $output"
[[ ! -e $work/relative-roots && ! -e $tools/../relative-roots ]] ||
    fail "with relative roots, the tool made $work/relative-roots or $tools/../relative-roots"

# A file to copy in named as the clone's folder, which it cannot go beside: refused before
# anything is made.
rm -rf --one-file-system "$roots"
mkdir -m 755 "$roots"
echo zip >"$work/trovel"
output=$(run_tool TROVEL_DEBIAN_COPY="$work/trovel" "$tools/try-on-debian.sh" standin true 2>&1)
status=$?
[[ $status -eq 1 && $output == "try-on-debian: $work/trovel cannot be copied into the root's /root, where trovel is the clone's folder; rename it" ]] ||
    fail "with a copy named trovel, the tool exits with $status, saying: $output"
[[ -z $(ls -A "$roots") ]] || fail "with a copy named trovel, the tool made: $(ls "$roots")"

# Unstable gets its one suite; with no Debian archive in apt's lists, mmdebstrap's default.
for case in "sid|deb http://archive.test/main/ sid main" "none|"; do
    release=${case%%|*}
    rm -rf --one-file-system "$roots"
    mkdir -m 755 "$roots"
    if [[ $release == none ]]; then
        release=trixie
        printf '#!/bin/sh\nexit 0\n' >"$work/bin/apt-get"
    fi
    (run_tool "$tools/try-on-debian.sh" "$release" true) >"$work/output" 2>&1 ||
        fail "the $release run failed: $(tail -n 3 "$work/output")"
    [[ $(cat "$roots/$release/mirrors" 2>&1) == "${case#*|}" ]] ||
        fail "the $release root's mmdebstrap was given: $(cat "$roots/$release/mirrors" 2>&1)"
done

echo "try-on-debian: attacks from inside, SIGTERM and SIGKILL, keys pushed into a terminal," \
     "roots it did not make, a refused checkout, closed roots and the archives tried," \
     "$failures failures"
[[ $failures -eq 0 ]]
