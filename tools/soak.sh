#!/usr/bin/env bash
# The long soak: the window tests' message storm, in the game's own window, for many steps and
# seeds (default 20,000 steps for each of 10 seeds), with every step's checks, the GDI object count
# every 1,000 steps and the memory after the warm-up; prints a summary and fails on any break.
#   tools/soak.sh [--steps N (per seed)] [--seeds N] [--allowance-kib N]
set -euo pipefail
source "$(dirname "$0")/common.sh"

arguments=("$@")
while [[ $# -gt 0 ]]; do
    case $1 in
        --help | -h) tool_usage 0 ;;
        --steps | --seeds | --allowance-kib)
            [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || { echo "soak.sh: $1 takes a number" >&2; tool_usage 2; }
            shift 2
            ;;
        *) echo "soak.sh: unknown argument '$1'" >&2; tool_usage 2 ;;
    esac
done

tools/setup.sh soak
source tools/windows-route.sh
build_preset "$trovel_preset" -- soak
exec tools/virtual-display.sh "build/$trovel_preset/wine-run" \
    "build/$trovel_preset/tests/windows/soak.exe" "${arguments[@]}"
