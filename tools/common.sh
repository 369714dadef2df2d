#!/usr/bin/env bash
# usage: source tools/common.sh [--here]
# Sourced by every tool: the project's root as the working folder (--here keeps the caller's, for
# a tool that runs a command it is given), the answer to --help, one form for errors, and the
# steps that more than one tool takes.
# installs: nothing
trovel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Every message of a tool starts with its name, without ".sh".
trovel_tool=$(basename "$0")
trovel_tool=${trovel_tool%.sh}
[[ ${1:-} == --here ]] || cd "$trovel_root" || exit 1

# Prints the tool's use, from the comment block under its first line (the lines that start with
# "#", up to the first that does not): a usage line, what it does, its arguments, the environment
# it reads and what it installs. Exits 0 when asked for with --help, with the use on standard
# output; else 2, with the use on standard error.
#   tool_usage [STATUS]
tool_usage() {
    local status=${1:-0}
    sed -n '2,/^[^#]/{/^#/!q;s/^# \{0,1\}//;p}' "$0" | sed '/^shellcheck/d' >&$((status == 0 ? 1 : 2))
    exit "$status"
}

# Run rather than sourced, this file answers for itself.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    [[ $# -eq 1 && ($1 == --help || $1 == -h) ]] && tool_usage 0
    tool_usage 2
fi

# The one form of a tool's error: its name, the message, and exit 1.
#   die MESSAGE...
die() {
    echo "$trovel_tool: $*" >&2
    exit 1
}

# A call the tool cannot take: the message, then its use, and exit 2.
#   usage_error MESSAGE...
usage_error() {
    echo "$trovel_tool: $*" >&2
    tool_usage 2
}

# For a tool that takes no arguments: --help, or a refusal of anything else, before any work.
no_arguments() {
    if [[ $# -eq 1 && ($1 == --help || $1 == -h) ]]; then
        tool_usage 0
    fi
    [[ $# -eq 0 ]] || usage_error "unknown argument '$1'"
}

# For a tool that runs a command it is given: --help as the first argument, or no command at all.
command_argument() {
    [[ $# -gt 0 ]] || usage_error "say which command to run"
    [[ $1 != --help && $1 != -h ]] || tool_usage 0
}

# For the test tools, whose one argument is --cases-separately: sets trovel_separately to ON or
# OFF, the value of -DTROVEL_TEST_CASES_SEPARATELY.
#   cases_separately_argument "$@"
# shellcheck disable=SC2034 # trovel_separately is the caller's
cases_separately_argument() {
    trovel_separately=OFF
    case ${1:-} in
        "") ;;
        --cases-separately) trovel_separately=ON ;;
        --help | -h) tool_usage 0 ;;
        *) usage_error "unknown argument '$1'" ;;
    esac
    [[ $# -le 1 ]] || usage_error "unknown argument '$2'"
}

# Configures a preset quietly, then builds it: all targets, or those named after "--".
# Configure options (-DNAME=VALUE) come first. The tests are built unless an option says
# -DTROVEL_TESTS=OFF. TROVEL_BUILD_JOBS overrides the preset's number of build jobs.
#   build_preset PRESET [-DNAME=VALUE...] [-- TARGET...]
build_preset() {
    local preset=$1
    shift
    local options=(-DTROVEL_TESTS=ON) targets=()
    while [[ $# -gt 0 && $1 != -- ]]; do
        options+=("$1")
        shift
    done
    if [[ ${1:-} == -- ]]; then
        shift
        targets=(--target "$@")
    fi
    cmake --preset "$preset" "${options[@]}" >/dev/null
    cmake --build --preset "$preset" ${TROVEL_BUILD_JOBS:+--parallel "$TROVEL_BUILD_JOBS"} \
        "${targets[@]}"
}

# Prints the version of Wine that apt would install, or nothing where it knows none.
wine_candidate() {
    apt-cache policy wine 2>/dev/null | sed -n 's/^ *Candidate: *//p' | grep -vx '(none)' || true
}

# Prints the path of the release zip of a configured build tree, named by the version that tree
# was configured with (CMake's TROVEL_RELEASE_ZIP): after a version change the tree may still
# hold the zip of the version before, which is not this one.
#   release_zip BUILD_FOLDER
release_zip() {
    local zip
    zip=$(sed -n 's/^TROVEL_RELEASE_ZIP:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null)
    [[ -n $zip ]] || die "$1 is not a configured build of the release zip (no TROVEL_RELEASE_ZIP)"
    echo "$zip"
}

# For a tool whose first part installs and builds and whose second part opens windows: runs the
# command (the tool itself again, through any wrapper) on a private virtual display, with NAME=1
# in its environment to tell the second part that it is there.
#   again_on_virtual_display NAME COMMAND [ARGUMENT...]     (does not return)
again_on_virtual_display() {
    local marker=$1
    shift
    exec env "$marker=1" tools/virtual-display.sh "$@"
}
