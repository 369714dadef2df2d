#!/usr/bin/env bash
# The route is decided once in a run, by the tool the user started, and never to answer --help:
# in a copy of the tools whose probe of 32-bit code (can-run-x86-32.sh) counts its runs, with
# stand-ins for apt, dpkg, CMake, CTest and the virtual display (everything installed, Debian 12's
# Wine), one test command probes once, tools/play.sh once, a run whose route is handed down in
# TROVEL_X86_32 never, and every tool's --help never. And the emulation's inner part, started by
# hand outside the namespace its own unshare makes, refuses before it mounts anything (given a
# folder that does not exist, so that even a broken refusal could mount nothing).
#   tests/tools/decide_once_test.sh TOOLS_FOLDER
set -uo pipefail
tools=$(cd "${1:?usage: decide_once_test.sh TOOLS_FOLDER}" && pwd)

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
project=$work/project
mkdir -p "$project/build/windows" "$work/bin"
cp -a "$tools" "$project/tools"
printf '#!/bin/sh\necho probe >>"%s"\nexit 0\n' "$work/probes" >"$project/tools/can-run-x86-32.sh"
# The reproducibility check builds and compares real zips: not this test's business.
printf '#!/bin/sh\nexit 0\n' >"$project/tools/check-reproducible.sh"
printf '#!/bin/sh\nexit 0\n' >"$project/build/windows/wine-run"
# Every package installed, Wine at Debian 12's version.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
case $2 in
    *Status*) printf 'install ok installed' ;;
    *Version*) printf '8.0~repack-4' ;;
esac
EOF
for command in apt-get apt-cache sudo cmake ctest xvfb-run; do
    printf '#!/bin/sh\nexit 0\n' >"$work/bin/$command"
done
chmod +x "$work/bin/"* "$project/tools/can-run-x86-32.sh" "$project/tools/check-reproducible.sh" \
    "$project/build/windows/wine-run"

failures=0
# probes EXPECTED [NAME=VALUE...] TOOL [ARGUMENT...]
probes() {
    local expected=$1
    shift
    : >"$work/probes"
    if ! (cd "$work" && env -u TROVEL_X86_32 PATH="$work/bin:$PATH" DISPLAY=:99 "$@" \
              >"$work/output" 2>&1); then
        echo "FAILED: $* failed: $(tail -n 5 "$work/output")"
        failures=$((failures + 1))
    fi
    local count
    count=$(wc -l <"$work/probes")
    if [[ $count -ne $expected ]]; then
        echo "FAILED: $* probed $count times, expected $expected"
        failures=$((failures + 1))
    fi
}
probes 1 "$project/tools/test.sh"
probes 1 "$project/tools/play.sh"
probes 0 TROVEL_X86_32=host "$project/tools/test.sh"
for tool in "$project"/tools/*.sh "$project"/tools/x86-32-emulation/*.sh; do
    [[ $tool == */common.sh || $tool == */can-run-x86-32.sh ]] || probes 0 "$tool" --help
done
output=$("$tools/x86-32-emulation/run.sh" --in-namespace /usr/bin/qemu-i386 "$work/no-such-folder" \
         true 2>&1)
status=$?
expected="x86-32-emulation: --in-namespace is this script's own inner part, for a namespace it makes; run tools/x86-32-emulation/run.sh COMMAND"
if [[ $status -ne 1 || $output != "$expected" ]]; then
    echo "FAILED: run.sh --in-namespace by hand: exit $status, '$output'"
    failures=$((failures + 1))
fi
echo "$failures failures"
[[ $failures -eq 0 ]]
