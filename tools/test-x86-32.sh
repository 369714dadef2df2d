#!/usr/bin/env bash
# Runs the tests of the 32-bit build in build/windows (rules, window and mouse tests, the checks
# of the executable, its resources and the release zip) against its trovel.exe, with the Wine that
# runs 32-bit programs here (tools/windows-route.sh tells which): 32-bit Wine where this machine
# executes 32-bit x86 code; the 64-bit Wine where this Debian's runs 32-bit programs itself
# (WoW64); else 32-bit Wine's own processes under QEMU's user-mode emulation
# (tools/x86-32-emulation/). The tree is configured and brought up to date first: a new commit,
# say, dates the release anew.
#   tools/test-x86-32.sh [--cases-separately]   (as tools/test.sh)
set -euo pipefail
source "$(dirname "$0")/common.sh"

separately=OFF
case ${1:-} in
    "") ;;
    --cases-separately) separately=ON ;;
    --help | -h) tool_usage 0 ;;
    *) echo "test-x86-32.sh: unknown argument '$1'" >&2; tool_usage 2 ;;
esac
if [[ $# -gt 1 ]]; then
    echo "test-x86-32.sh: unknown argument '$2'" >&2
    tool_usage 2
fi

source tools/windows-route.sh
echo "running the tests of $trovel_root/build/windows/shell/trovel.exe"
case $trovel_route in
    host) echo "32-bit Wine runs them" ;;
    wow64) echo "this Debian's 64-bit Wine runs them itself (WoW64), in a 64-bit prefix" ;;
    emulated)
        echo "32-bit Wine runs under user-mode emulation (this machine cannot execute 32-bit x86" \
             "code, or TROVEL_X86_32=emulated asked for it)"
        ;;
esac
build_preset windows "-DTROVEL_TEST_CASES_SEPARATELY=$separately" >/dev/null
# Tests open windows and move the mouse: they get a display of their own.
"${trovel_in_route[@]}" tools/virtual-display.sh ctest --preset windows
