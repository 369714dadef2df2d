#!/usr/bin/env bash
# Every tool answers --help and -h with its use, on standard output with exit value 0, in one
# form: a usage line naming the tool, what it does, its arguments and environment, and last a line
# "installs: " saying what it installs, if anything. It refuses an unknown argument with exit
# value 2, whether it comes first or after arguments the tool knows, before it installs,
# configures, builds or starts anything: the commands that would do so are replaced by stand-ins
# that write down any call. The scripts the build makes from templates (wine-run, wine-server)
# are made here too.
#   tests/tools/help_test.sh TOOLS_FOLDER TEMPLATE.sh.in...
set -uo pipefail
tools=$(cd "${1:?usage: help_test.sh TOOLS_FOLDER TEMPLATE.sh.in...}" && pwd)
shift
templates=("$@")

standins=$(mktemp -d) || exit 1
trap 'rm -rf "$standins"' EXIT
calls=$standins/calls
for command in apt-get apt-cache dpkg dpkg-query sudo cmake ctest xvfb-run wine wineserver unshare \
               reprotest debootstrap chroot mount umount git; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$command" "$calls" >"$standins/$command"
    chmod +x "$standins/$command"
done
export PATH=$standins:$PATH
mkdir "$standins/build"
made=()
for template in "${templates[@]}"; do
    script=$standins/build/$(basename "$template" .sh.in)
    sed -e "s|@PROJECT_SOURCE_DIR@|$tools/..|g" -e "s|@CMAKE_BINARY_DIR@|$standins/build|g" \
        -e 's|@TROVEL_PE_MACHINE@|014c|g' "$template" >"$script"
    chmod +x "$script"
    made+=("$script")
done

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# Tools that run a command given to them take any first argument as that command.
takes_a_command() { [[ $1 == */virtual-display.sh || $1 == */x86-32-emulation/run.sh ]]; }
# A tool that is sourced, not run.
is_sourced() { [[ $1 == */common.sh ]]; }

# Arguments a tool knows, after which an unknown one must still be refused.
declare -A known_first=([setup.sh]=play [test.sh]=--cases-separately
                        [test-x86-32.sh]=--cases-separately [bench.sh]="--starts 1"
                        [try-on-debian.sh]=sid [wine-server]=start [make-icon.py]=$standins/trovel-help-test.ico)

checked=0
for tool in "$tools"/*.sh "$tools"/*.py "$tools"/x86-32-emulation/*.sh "${made[@]}"; do
    name=${tool#"$tools"/}
    name=${name#"$standins/build/"}
    : >"$calls"
    for asking in --help -h; do
        output=$("$tool" "$asking" 2>"$standins/stderr")
        status=$?
        [[ $status -eq 0 ]] || fail "$name $asking exits with $status"
        [[ ! -s $standins/stderr ]] ||
            fail "$name $asking writes to standard error: $(head -n 1 "$standins/stderr")"
        [[ $(head -n 1 <<<"$output") =~ ^usage:\ (source\ )?(tools/)?"$name"( |$) ]] ||
            fail "$name $asking does not start with a usage line: $(head -n 1 <<<"$output")"
        # Last: the installs line and its indented continuation.
        awk '/^installs: / { seen++; last = 1; next } !/^ / { last = 0 }
             END { exit !(seen == 1 && last) }' <<<"$output" ||
            fail "$name $asking does not end saying, once, what it installs"
        # A tool that installs through tools/setup.sh says that it does, and how.
        if grep -Eq '^[[:space:]]*setup_for [a-z]' "$tool"; then
            sed -n '/^installs: /,$p' <<<"$output" | grep -q 'apt-get' ||
                fail "$name installs through tools/setup.sh, and its help does not say so"
        fi
        [[ $(tail -n +2 <<<"$output" | grep -c '^usage: ') -eq 0 ]] ||
            fail "$name $asking has a second usage line"
    done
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
    if [[ -e $standins/trovel-help-test.ico ]]; then
        fail "$name wrote $standins/trovel-help-test.ico"
        rm -f "$standins/trovel-help-test.ico"
    fi
    checked=$((checked + 1))
done
echo "$checked tools checked, $failures failures"
[[ $failures -eq 0 ]]
