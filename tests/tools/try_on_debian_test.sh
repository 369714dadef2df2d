#!/usr/bin/env bash
# tools/try-on-debian.sh leaves nothing of a root behind on this machine, however it ends: a run
# stopped with SIGTERM and one killed with SIGKILL, while the command in the root runs, leave no
# process whose root is that root and nothing mounted under it; the X socket folder the run bound
# into the root, with a marker socket of this test's in it, survives the root's removal. The root
# is a stand-in, made in a second by a stand-in debootstrap from this machine's own bash and
# coreutils: nothing is downloaded. Needs root and private namespaces; skipped (77) without them.
#   try_on_debian_test.sh TOOLS_FOLDER
set -uo pipefail
tools=$(cd "${1:?usage: try_on_debian_test.sh TOOLS_FOLDER}" && pwd)

if [[ $(id -u) -ne 0 ]]; then
    echo "skipped: making and entering a root needs root"
    exit 77
fi
if ! unshare --mount --pid --fork true 2>/dev/null; then
    echo "skipped: this machine refuses private mount and process namespaces (unshare)"
    exit 77
fi

work=$(mktemp -d)
display=$((700 + RANDOM % 200))
marker=/tmp/.X11-unix/X$display
cleanup() {
    rm -f "$marker"
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT

# The stand-in debootstrap: ROOT is its fourth argument, as the tool calls the real one.
mkdir "$work/bin"
cat >"$work/bin/debootstrap" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
root=$4
mkdir -p "$root"/{etc/apt/apt.conf.d,usr/sbin,root,tmp,proc,sys,dev}
for program in bash env sleep touch; do
    path=$(command -v "$program")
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
chmod +x "$work/bin/debootstrap"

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
for signal in TERM KILL; do
    mkdir -p "$roots"
    PATH=$work/bin:$PATH TROVEL_DEBIAN_ROOTS=$roots TROVEL_DEBIAN_DISPLAY=:$display \
        "$tools/try-on-debian.sh" standin bash -c 'touch /tmp/running; exec sleep 600' \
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
    kill "-$signal" "$tool"
    for _ in $(seq 100); do
        kill -0 "$tool" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$tool" 2>/dev/null && fail "with SIG$signal: the tool still runs after 10 s"
    wait "$tool" 2>/dev/null
    # The kernel ends the namespace's processes at once, but reaps them a moment later.
    left=""
    for _ in $(seq 50); do
        left=$(for process in /proc/[0-9]*; do
                   [[ $(readlink "$process/root" 2>/dev/null) == "$root" ]] && echo "${process#/proc/}"
               done)
        [[ -z $left ]] && break
        sleep 0.1
    done
    [[ -z $left ]] || fail "with SIG$signal: processes in the root still run: $left"
    mounted=$(findmnt -rn -o TARGET | grep -F "$root/" || true)
    [[ -z $mounted ]] || fail "with SIG$signal: still mounted under the root: $mounted"
    # What the next run of the same release does first.
    rm -rf --one-file-system "$root"
    [[ -S $marker ]] || fail "with SIG$signal: the root's removal took this machine's $marker"
    [[ -c /dev/null ]] || fail "with SIG$signal: /dev/null is no longer a character device"
done
echo "try-on-debian: SIGTERM and SIGKILL tried, $failures failures"
[[ $failures -eq 0 ]]
