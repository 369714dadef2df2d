#!/usr/bin/env bash
# usage: tools/soak.sh [--steps N] [--seeds N] [--allowance-kib N]
# The long soak: the window tests' message storm, in the game's own window, for many steps and
# seeds, with every step's checks, the GDI object count every 1,000 steps and the memory after the
# warm-up; prints a summary and fails on any break.
#   --steps N          steps for each seed (20000)
#   --seeds N          seeds, each a storm of its own (10)
#   --allowance-kib N  growth of memory after the warm-up that still passes (512)
# environment:
#   TROVEL_X86_32  host, wow64 or emulated: which Wine runs the game (tools/windows-route.sh)
# installs: what the tests need (tools/setup.sh soak), with apt-get, through sudo when you are not
#   root
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

arguments=("$@")
while [[ $# -gt 0 ]]; do
    case $1 in
        --help | -h) tool_usage 0 ;;
        --steps | --seeds | --allowance-kib)
            [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || usage_error "$1 takes a number"
            shift 2
            ;;
        *) usage_error "unknown argument '$1'" ;;
    esac
done

# shellcheck source=setup.sh
source tools/setup.sh
setup_for soak
build_preset "$trovel_preset" -- soak
exec tools/virtual-display.sh "build/$trovel_preset/wine-run" \
    "build/$trovel_preset/tests/windows/soak.exe" "${arguments[@]}"
