#!/usr/bin/env bash
# Every tool answers --help with its use and exit value 0, and refuses an unknown argument with
# exit value 2, whether it comes first or after arguments the tool knows, before it installs,
# configures, builds or starts anything: the commands that would do so are replaced by stand-ins
# that write down any call.
#   help_test.sh TOOLS_FOLDER
set -uo pipefail
tools=$(cd "${1:?usage: help_test.sh TOOLS_FOLDER}" && pwd)

standins=$(mktemp -d)
trap 'rm -rf "$standins"' EXIT
calls=$standins/calls
for command in apt-get apt-cache dpkg dpkg-query sudo cmake ctest xvfb-run wine wineserver unshare \
               reprotest debootstrap chroot mount umount git; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$command" "$calls" >"$standins/$command"
    chmod +x "$standins/$command"
done
export PATH=$standins:$PATH

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# Tools that run a command given to them take any first argument as that command.
takes_a_command() { [[ $1 == */virtual-display.sh || $1 == */x86-32-emulation/run.sh ]]; }

# Arguments a tool knows, after which an unknown one must still be refused.
declare -A known_first=([setup.sh]=play [test.sh]=--cases-separately
                        [test-x86-32.sh]=--cases-separately [bench.sh]="--starts 1"
                        [try-on-debian.sh]=sid [make-icon.py]=/tmp/trovel-help-test.ico)

checked=0
for tool in "$tools"/*.sh "$tools"/*.py "$tools"/x86-32-emulation/*.sh; do
    name=${tool#"$tools"/}
    : >"$calls"
    output=$("$tool" --help 2>&1)
    status=$?
    [[ $status -eq 0 ]] || fail "$name --help exits with $status"
    [[ $output == *"$name"* || $output == *usage* ]] ||
        fail "$name --help does not show its use: $(head -n 2 <<<"$output")"
    if ! takes_a_command "$tool"; then
        "$tool" --no-such-option >/dev/null 2>&1
        status=$?
        [[ $status -eq 2 ]] || fail "$name --no-such-option exits with $status, not 2"
    fi
    if [[ -n ${known_first[$name]:-} ]]; then
        # shellcheck disable=SC2086 # the known arguments are words
        "$tool" ${known_first[$name]} --no-such-option >/dev/null 2>&1
        status=$?
        [[ $status -eq 2 ]] ||
            fail "$name ${known_first[$name]} --no-such-option exits with $status, not 2"
    fi
    [[ ! -s $calls ]] || fail "$name ran $(tr '\n' ';' <"$calls") before answering"
    if [[ -e /tmp/trovel-help-test.ico ]]; then
        fail "$name wrote /tmp/trovel-help-test.ico"
        rm -f /tmp/trovel-help-test.ico
    fi
    checked=$((checked + 1))
done
echo "$checked tools checked, $failures failures"
[[ $failures -eq 0 ]]
