#!/usr/bin/env bash
# A tool that fails says which step failed and why, in the words of the program that failed, and
# goes no further; none fails in silence or gives another reason. Each case runs a copy of the
# tools (in a project folder of the test's) with stand-ins for the programs around the step, the
# one at fault failing as it would:
#   the 32-bit probe, from a TMPDIR mounted noexec (in a private mount namespace): it cannot tell,
#     says so, and the route is not guessed from it;
#   tools/release.sh in a checkout git refuses to read (another owner's): git's words;
#   tools/check-reproducible.sh where the build tree names no release zip: the check stops there;
#     and in a checkout git refuses: git's words, before any build;
#   tools/debian-package.sh where debian/changelog is not at CMakeLists.txt's version: its words;
#   tools/bench.sh where a start fails, and where rules_bench fails: the step and its log's end;
#   tools/x86-32-emulation/run.sh where no user namespace is allowed: unshare's words.
#   tests/tools/failures_named_test.sh TOOLS_FOLDER
set -uo pipefail
tools=$(cd "${1:?usage: failures_named_test.sh TOOLS_FOLDER}" && pwd)

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
project=$work/project
mkdir -p "$project" "$work/bin" "$work/no-binfmt"
cp -a "$tools" "$project/tools"
echo enabled >"$work/no-binfmt/status"
# standin NAME [LINE...]: a program on the stand-ins' PATH made of those shell lines (else exit 0).
standin() {
    local name=$1
    shift
    { echo '#!/bin/sh'; printf '%s\n' "${@:-exit 0}"; } >"$work/bin/$name"
    chmod +x "$work/bin/$name"
}
# Every package installed, Wine at Debian 12's version; nothing is built or installed.
standin dpkg-query 'case $2 in *Status*) printf "install ok installed" ;; *Version*) printf "8.0~repack-4" ;; esac'
for command in apt-get apt-cache sudo cmake ctest reprotest; do
    standin "$command" "echo \"$command \$*\" >>\"$work/calls\""
done

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# run [NAME=VALUE...] COMMAND [ARGUMENT...]: in the project, with the stand-ins first on PATH and
# no route handed down (the test command hands down its own);
# sets status and output (standard output and error together).
run() {
    : >"$work/calls"
    output=$(cd "$project" && env -u TROVEL_X86_32 PATH="$work/bin:$PATH" \
             TROVEL_BINFMT_MISC="$work/no-binfmt" "$@" 2>&1)
    status=$?
}
# expect CASE STATUS LAST_LINE: the case's exit value and the last line it printed, whole.
expect() {
    [[ $status -eq $2 ]] || fail "$1: exit $status, expected $2: $output"
    [[ $(tail -n 1 <<<"$output") == "$3" ]] || fail "$1: its last line is not '$3': $output"
}

# The probe and the route, from a TMPDIR mounted noexec. The mount is the namespace's own.
noexec=$work/noexec
mkdir "$noexec"
in_noexec=(unshare --user --map-root-user --mount bash -c
           'mount -t tmpfs -o noexec tmpfs "$0" && TMPDIR=$0 exec "$@"' "$noexec")
if ! unshare --user --map-root-user --mount true 2>/dev/null; then
    echo "skipped: the probe from a noexec TMPDIR (no private user namespace here to mount it in)"
else
    run "${in_noexec[@]}" tools/can-run-x86-32.sh
    [[ $status -eq 3 ]] || fail "probe from a noexec TMPDIR: exit $status, expected 3: $output"
    [[ $output =~ ^"can-run-x86-32: cannot tell whether this machine executes 32-bit x86 code: $noexec/tmp."[A-Za-z0-9]+" cannot be run: $noexec is on a file system mounted noexec; set TMPDIR to a folder that allows running programs"$ ]] ||
        fail "probe from a noexec TMPDIR: it does not say why: $output"
    # Nothing installed and no Wine apt knows: the route would rest on the probe alone.
    standin dpkg-query 'exit 1'
    run "${in_noexec[@]}" tools/windows-route.sh
    expect "route from a noexec TMPDIR" 1 "windows-route: no route decided: tools/can-run-x86-32.sh could not tell whether 32-bit x86 code runs here (its words above); or choose one with TROVEL_X86_32"
    standin dpkg-query 'case $2 in *Status*) printf "install ok installed" ;; *Version*) printf "8.0~repack-4" ;; esac'
fi

# A checkout of another owner's: git refuses it, and the release says what git said.
standin git 'echo "fatal: detected dubious ownership in repository at '"'$project'"'" >&2' 'exit 128'
run tools/release.sh
expect "release in a checkout git refuses" 1 "release: a release is made from a commit, and git cannot read this checkout; git says: fatal: detected dubious ownership in repository at '$project'"
[[ ! -s $work/calls ]] || fail "release in a checkout git refuses went on: $(cat "$work/calls")"
rm "$work/bin/git"

# A new version in CMakeLists.txt, the changelog still at the old one: the package is not built.
mkdir -p "$project/debian" "$project/tests/package"
cp "$tools/../tests/package/changelog_test.sh" "$project/tests/package/"
echo 'project(Trovel VERSION 1.0.1 LANGUAGES CXX)' >"$project/CMakeLists.txt"
echo 'trovel (1.0.0) unstable; urgency=medium' >"$project/debian/changelog"
run tools/debian-package.sh
expect "debian-package with the changelog at the version before" 1 "debian-package: debian/changelog begins 'trovel (1.0.0) unstable; urgency=medium': its latest entry is not of version 1.0.1, the one CMakeLists.txt sets; add an entry for it (docs/releasing.md)"
[[ ! -s $work/calls && ! -e $project/build/debian ]] ||
    fail "debian-package with the changelog at the version before went on: $(cat "$work/calls")"

# A build tree configured without the release zip's name: the check stops at it.
run TROVEL_X86_32=host tools/check-reproducible.sh
expect "reproducibility check without the zip's name" 1 "check-reproducible: build/windows is not a configured build of the release zip (no TROVEL_RELEASE_ZIP)"

# A checkout git refuses, whose last commit the check would build: git's words, before any build,
# where the check would copy it as a source tarball's files, .git and all, without a word.
mkdir -p "$project/.git" "$project/build/windows"
echo "TROVEL_RELEASE_ZIP:INTERNAL=$project/build/windows/package/trovel-1.0.0-win32.zip" \
    >"$project/build/windows/CMakeCache.txt"
standin git 'echo "fatal: detected dubious ownership in repository at '"'$project'"'" >&2' 'exit 128'
run TROVEL_X86_32=host tools/check-reproducible.sh
expect "reproducibility check in a checkout git refuses" 1 "check-reproducible: git cannot read this checkout, whose last commit the check builds; git says: fatal: detected dubious ownership in repository at '$project'"
[[ ! -s $work/calls ]] || fail "the check in a checkout git refuses went on: $(xargs <"$work/calls")"
rm -r "$work/bin/git" "$project/.git" "$project/build/windows"

# The bench, up to the step at fault: a display, a session bus, Wine's environment and the
# programs it times, all stand-ins.
build=$project/build/windows
mkdir -p "$build/shell" "$build/bench" "$project/build/bench/bench"
: >"$build/shell/trovel.exe"
: >"$build/bench/minimal_window.exe"
standin xvfb-run 'shift 3' 'DISPLAY=:99 XAUTHORITY=/dev/null exec "$@"'
standin dbus-daemon 'sleep 60 </dev/null >/dev/null 2>&1 &' 'printf "unix:path=/nowhere\n%s\n" $!'
printf '#!/bin/sh\nexit 0\n' >"$build/wine-server"
cat >"$build/wine-run" <<'EOF'
#!/bin/sh
case $1 in
    --environment) printf 'LC_ALL=C\nWINELOADER=/bin/true\n' ;;
    *) printf 'press_median_ms 1\npace_mean_ms 300\nclock_tick_ms 15.6\n' ;;
esac
EOF
cat >"$project/build/bench/bench/start_timer" <<EOF
#!/bin/sh
# The fourth start (the third program's first) fails.
count=\$(cat "$work/starts" 2>/dev/null || echo 0)
echo \$((count + 1)) >"$work/starts"
[ "\$count" -ne 2 ] || { echo "start_timer: no window of 300 x 300 within 30 s" >&2; exit 1; }
echo "start_ms 100 rss_kib 2000"
EOF
cat >"$project/build/bench/bench/rules_bench" <<'EOF'
#!/bin/sh
echo "rules_bench: cannot allocate the board" >&2
exit 1
EOF
chmod +x "$build/wine-server" "$build/wine-run" "$project/build/bench/bench/"*
run TROVEL_X86_32=host tools/bench.sh --starts 2
expect "bench with a failed start" 1 "    start_timer: no window of 300 x 300 within 30 s"
grep -qx "bench: FAILED: timing the start of fair (start 1 of 2, start_timer); the end of its log (build/log/bench-starts.log):" <<<"$output" ||
    fail "bench with a failed start: the start is not named: $output"
echo 'echo "start_ms 100 rss_kib 2000"' >>"$project/build/bench/bench/start_timer"
sed -i '/no window of/d' "$project/build/bench/bench/start_timer"
run TROVEL_X86_32=host tools/bench.sh --starts 1
expect "bench with rules_bench failing" 1 "    rules_bench: cannot allocate the board"
grep -qx "bench: FAILED: the rules' benchmarks (build/bench/bench/rules_bench); the end of its log (build/log/rules-bench.log):" <<<"$output" ||
    fail "bench with rules_bench failing: the step is not named: $output"

# No user namespace for the emulation: unshare's own words.
standin unshare 'echo "unshare: unshare failed: Operation not permitted" >&2' 'exit 1'
standin qemu-i386 'echo "qemu-i386 version 10.0.0"'
run TROVEL_QEMU_I386="$work/bin/qemu-i386" tools/x86-32-emulation/run.sh true
release=$(uname -r)
if [[ $output == *"that takes Linux 6.7"* ]]; then
    echo "skipped: the emulation without a user namespace (Linux $release cannot register it anyway)"
else
    expect "emulation without a user namespace" 1 "x86-32-emulation: this machine does not allow a private user namespace (unshare --user --map-root-user --mount), which the emulation needs; unshare says: unshare: unshare failed: Operation not permitted"
fi

echo "$failures failures"
[[ $failures -eq 0 ]]
