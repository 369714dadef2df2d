#!/usr/bin/env bash
# tools/try-on-debian.sh gives the command a root that cannot reach this machine, and leaves
# nothing of it behind, however it ends. Checked from inside, without trying anything against this
# machine: the command's UTS, IPC, user, mount and process namespaces are not this test's; its root
# is a subordinate id outside; /proc/sys is read-only; the bounding set holds neither module
# loading nor device creation. A run stopped with SIGTERM and one killed with SIGKILL, while the
# command runs, leave no process whose root is that root and nothing mounted under it; the X socket
# folder the run bound into the root, with a marker socket of this test's in it, survives the
# root's removal. The part meant for the namespaces refuses to run outside them; a checkout that
# git refuses stops the tool before anything is made, and roots the root's root cannot reach stop
# it before mmdebstrap. The root is a stand-in, made in a second
# by a stand-in mmdebstrap from this machine's own programs: nothing is downloaded. Root's
# subordinate ids are stand-ins too, in a private mount namespace of each run: this machine's
# /etc/subuid and /etc/subgid are neither read nor changed. Needs root, private namespaces and
# newuidmap (Debian's uidmap); skipped (77) without them.
#   try_on_debian_test.sh TOOLS_FOLDER
set -uo pipefail
tools=$(cd "${1:?usage: try_on_debian_test.sh TOOLS_FOLDER}" && pwd)

if [[ $(id -u) -ne 0 ]]; then
    echo "skipped: making and entering a root needs root"
    exit 77
fi
if ! command -v newuidmap >/dev/null; then
    echo "skipped: newuidmap is missing (apt-get install uidmap)"
    exit 77
fi

work=$(mktemp -d)
# The root of the namespaces is not this machine's root: the folders it works in are open to it.
chmod 755 "$work"
display=$((700 + RANDOM % 200))
marker=/tmp/.X11-unix/X$display
cleanup() {
    rm -f "$marker"
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT

# Root's subordinate ids, as the runs below see them.
echo root:100000:65536 >"$work/subordinate"
# Becomes a command in a private mount namespace whose /etc/subuid and /etc/subgid give root the
# ids from 100000 on: in a subshell, whose process id the command keeps, for the signals.
#   (with_subordinate_ids COMMAND [ARGUMENT...])
with_subordinate_ids() {
    exec unshare --mount --propagation private -- bash -c \
        'mount --bind "$1" /etc/subuid && mount --bind "$1" /etc/subgid && shift && exec "$@"' \
        with-subordinate-ids "$work/subordinate" "$@"
}
if [[ ! -f /etc/subuid || ! -f /etc/subgid ]] ||
   ! (with_subordinate_ids unshare --map-users=100000,0,65536 --map-groups=100000,0,65536 \
          --setuid 0 --setgid 0 --mount --pid --uts --ipc --fork true 2>/dev/null); then
    echo "skipped: no /etc/subuid and /etc/subgid to stand in for, or this machine refuses a user" \
         "namespace of subordinate ids with private mount, process, UTS and IPC namespaces"
    exit 77
fi

# The stand-in mmdebstrap: ROOT is its last argument but one, as the tool calls the real one.
mkdir "$work/bin"
cat >"$work/bin/mmdebstrap" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
root=${*: -2:1}
echo "mmdebstrap $*" >>"${TROVEL_TEST_CALLS:-/dev/null}"
mkdir -p "$root"/{etc/apt/apt.conf.d,usr/sbin,root,tmp,proc,sys,dev}
for program in bash env sleep touch readlink cat umount unshare true date; do
    path=$(type -P "$program")
    for file in "$path" $(ldd "$path" | grep -o '/[^ ]*'); do
        mkdir -p "$root$(dirname "$file")"
        cp -L "$file" "$root$file"
    done
    mkdir -p "$root/usr/bin" "$root/bin"
    [[ -e $root/usr/bin/$program ]] || cp -L "$path" "$root/usr/bin/$program"
    [[ -e $root/bin/$program ]] || cp -L "$path" "$root/bin/$program"
done
echo 'PRETTY_NAME="a stand-in root"' >"$root/etc/os-release"
EOF
chmod +x "$work/bin/mmdebstrap"

# A socket as an X server leaves one, as the marker.
mkdir -p /tmp/.X11-unix
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$marker"

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
roots=$work/roots
root=$roots/standin
# What the command writes down from inside, before it waits to be ended.
command='readlink /proc/self/ns/uts /proc/self/ns/ipc /proc/self/ns/user /proc/self/ns/mnt \
             /proc/self/ns/pid >/tmp/namespaces
         cat /proc/self/uid_map >/tmp/uid_map
         cat /proc/self/status >/tmp/status
         cat /proc/self/mountinfo >/tmp/mountinfo
         [[ -w /proc/sys/kernel/hostname ]] && echo writable >/tmp/proc-sys
         unshare --user true && touch /tmp/user-namespace
         touch /tmp/running
         exec sleep 600'
for signal in TERM KILL; do
    mkdir -p "$roots"
    (PATH=$work/bin:$PATH TROVEL_DEBIAN_ROOTS=$roots TROVEL_DEBIAN_DISPLAY=:$display \
         with_subordinate_ids "$tools/try-on-debian.sh" standin bash -c "$command") \
        >"$work/output" 2>&1 &
    tool=$!
    for _ in $(seq 300); do
        [[ -e $root/tmp/running ]] && break
        sleep 0.1
    done
    if [[ ! -e $root/tmp/running ]]; then
        fail "with SIG$signal: the command never ran in the root: $(tail -n 3 "$work/output")"
        kill -KILL "$tool" 2>/dev/null
        break
    fi

    # The command's namespaces, by which its processes are found below.
    read -r namespaces <<<"$(grep -E '^(user|pid):' "$root/tmp/namespaces" | tr '\n' ' ')"
    [[ $namespaces =~ ^user:\[[0-9]+\]\ pid:\[[0-9]+\]$ ]] ||
        fail "with SIG$signal: the command's user and process namespaces not found: $namespaces"
    if [[ $signal == TERM ]]; then
        for namespace in uts ipc user mnt pid; do
            inside=$(grep -F "$namespace:" "$root/tmp/namespaces")
            [[ -n $inside && $inside != "$(readlink "/proc/self/ns/$namespace")" ]] ||
                fail "the command runs in this machine's $namespace namespace (${inside:-none})"
        done
        read -ra map <"$root/tmp/uid_map"
        [[ ${map[*]} == "0 100000 65536" ]] ||
            fail "the root's root is not root's first subordinate id outside: uid_map ${map[*]}"
        bounding=$(sed -n 's/^CapBnd:[[:space:]]*//p' "$root/tmp/status")
        # Capability 16 loads modules, 27 makes device files.
        for capability in "16 CAP_SYS_MODULE" "27 CAP_MKNOD"; do
            read -r bit name <<<"$capability"
            if [[ -z $bounding ]] || (( 16#$bounding >> bit & 1 )); then
                fail "the bounding set ${bounding:-(none)} holds $name"
            fi
        done
        [[ ! -e $root/tmp/proc-sys ]] || fail "/proc/sys is writable in the root"
        grep -Eq '^[0-9]+ [0-9]+ [0-9:]+ /sys /proc/sys ro,' "$root/tmp/mountinfo" ||
            fail "/proc/sys is not mounted read-only in the root"
        # A second run of the same release while this one runs is refused, and leaves its root.
        second=$(PATH=$work/bin:$PATH TROVEL_DEBIAN_ROOTS=$roots \
                     with_subordinate_ids "$tools/try-on-debian.sh" standin true 2>&1) &&
            fail "a second run of the root while the first ran went on: $second"
        [[ $second == "try-on-debian: another run of the standin root is under way (it holds $root.lock); wait for it to end" ]] ||
            fail "a second run of the root while the first ran said: $second"
        [[ -e $root/tmp/running ]] || fail "a second run of the root removed the first one's root"
        # The root is its mount namespace's own, not a chroot, in which no program may make a user
        # namespace (the reproducibility check makes one to vary the host name).
        [[ -e $root/tmp/user-namespace ]] || fail "the command cannot make a user namespace"
    fi

    kill "-$signal" "$tool"
    for _ in $(seq 100); do
        kill -0 "$tool" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$tool" 2>/dev/null && fail "with SIG$signal: the tool still runs after 10 s"
    wait "$tool" 2>/dev/null
    # The kernel ends the namespace's processes at once, but reaps them a moment later. The ones
    # in the root, and the ones that made it (in its user namespace, not its process namespace).
    left=""
    for _ in $(seq 50); do
        left=$(for process in /proc/[0-9]*; do
                   user=$(readlink "$process/ns/user" 2>/dev/null)
                   pid=$(readlink "$process/ns/pid" 2>/dev/null)
                   [[ -n $user && " $namespaces " == *" $user "* ||
                      -n $pid && " $namespaces " == *" $pid "* ]] && echo "${process#/proc/}"
               done)
        [[ -z $left ]] && break
        sleep 0.1
    done
    [[ -z $left ]] || fail "with SIG$signal: processes in the root still run: $left"
    mounted=$(findmnt -rn -o TARGET | grep -F "$root" || true)
    [[ -z $mounted ]] || fail "with SIG$signal: still mounted under the root: $mounted"
    # What the next run of the same release does first.
    rm -rf --one-file-system "$root"
    [[ -S $marker ]] || fail "with SIG$signal: the root's removal took this machine's $marker"
    [[ -c /dev/null ]] || fail "with SIG$signal: /dev/null is no longer a character device"
done

# The part meant for the namespaces, started by hand as root in namespaces where it could do no
# harm if it ran: as this machine's root (its first process in a private mount and process
# namespace), and as a user namespace's root that is not the first process.
mkdir "$work/by-hand"
for namespaces in "--mount --propagation private --pid --fork" \
                  "--map-users=100000,0,65536 --map-groups=100000,0,65536 --setuid 0 --setgid 0"; do
    # shellcheck disable=SC2086 # the options are words
    output=$(PATH=$work/bin:$PATH TROVEL_TEST_CALLS=$work/by-hand.calls with_subordinate_ids \
                 unshare $namespaces "$tools/try-on-debian/inside.sh" standin "$work/by-hand/root" \
                 0000000 true 2>&1)
    status=$?
    [[ $status -eq 1 && $output == *"runs only in the namespaces"* ]] ||
        fail "inside.sh in 'unshare $namespaces' exits with $status, saying: $output"
done
[[ ! -e $work/by-hand.calls && -z $(ls -A "$work/by-hand") ]] ||
    fail "inside.sh, started by hand, went on: $(cat "$work/by-hand.calls" 2>/dev/null)" \
         "$(ls "$work/by-hand")"

# A checkout of another user's, which git refuses to root: the tool stops before it makes anything.
checkout=$work/checkout
mkdir "$checkout"
cp -r "$tools" "$checkout/tools"
git -C "$checkout" init --quiet
git -C "$checkout" add tools
git -C "$checkout" -c user.name=test -c user.email=test@localhost commit --quiet -m checkout
chown -R 12345:12345 "$checkout"
output=$(PATH=$work/bin:$PATH TROVEL_TEST_CALLS=$work/checkout.calls TROVEL_DEBIAN_ROOTS=$roots \
             GIT_CONFIG_GLOBAL=/dev/null with_subordinate_ids "$checkout/tools/try-on-debian.sh" \
             standin true 2>&1)
status=$?
[[ $status -eq 1 && $output == *"dubious ownership"*"git cannot read this checkout"* ]] ||
    fail "in a checkout of another user's, the tool exits with $status, saying: $output"
[[ ! -e $work/checkout.calls && ! -e $root ]] ||
    fail "in a checkout of another user's, the tool went on:" \
         "$(cat "$work/checkout.calls" 2>/dev/null)"

# Roots in a folder closed to other users, which the root's root is here: the tool stops before
# mmdebstrap, saying why.
mkdir -m 700 "$work/closed"
output=$(PATH=$work/bin:$PATH TROVEL_TEST_CALLS=$work/closed.calls \
             TROVEL_DEBIAN_ROOTS=$work/closed/roots with_subordinate_ids \
             "$tools/try-on-debian.sh" standin true 2>&1)
status=$?
[[ $status -eq 1 &&
   $output == *"cannot write to $work/closed/roots/standin"*"closed to other users" ]] ||
    fail "with the roots in a closed folder, the tool exits with $status, saying: $output"
[[ ! -e $work/closed.calls ]] ||
    fail "with the roots in a closed folder, the tool went on: $(cat "$work/closed.calls")"

echo "try-on-debian: from inside, SIGTERM and SIGKILL, by hand, a refused checkout and closed" \
     "roots tried, $failures failures"
[[ $failures -eq 0 ]]
