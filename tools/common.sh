#!/usr/bin/env bash
# Sourced by every tool: the project's root as the working folder, the answer to --help, and the
# one way to configure and build a preset.
#   source tools/common.sh
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    sed -n '2,/^#   source/s/^# \{0,1\}//p' "$0"
    [[ $# -eq 1 && ($1 == --help || $1 == -h) ]] && exit 0
    exit 2
fi

trovel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$trovel_root"

# Prints the tool's use, from the comment block under its first line (the lines that start with
# "#", up to the first that does not), and exits: 0 when asked for with --help, else 2.
#   tool_usage [STATUS]
tool_usage() {
    local status=${1:-0}
    sed -n '2,/^[^#]/{/^#/!q;s/^# \{0,1\}//;p}' "$0" | sed '/^shellcheck/d' >&$((status == 0 ? 1 : 2))
    exit "$status"
}

# For a tool that takes no arguments: --help, or a refusal of anything else, before any work.
no_arguments() {
    if [[ $# -eq 1 && ($1 == --help || $1 == -h) ]]; then
        tool_usage 0
    fi
    if [[ $# -gt 0 ]]; then
        echo "$(basename "$0"): unknown argument '$1'" >&2
        tool_usage 2
    fi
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
