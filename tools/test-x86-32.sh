#!/usr/bin/env bash
# usage: tools/test-x86-32.sh [--cases-separately]
# Runs the tests of the 32-bit build in build/windows (rules, window and mouse tests, the checks
# of the executable, its resources and the release zip) against its trovel.exe, with the Wine
# that runs 32-bit programs here (tools/windows-route.sh). The tree is configured and brought up
# to date first: a new commit, say, dates the release anew. A step of tools/test.sh and
# tools/release.sh.
#   --cases-separately  as tools/test.sh
# environment:
#   TROVEL_X86_32  as tools/test.sh
# installs: nothing (tools/setup.sh test installs what it needs)
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

cases_separately_argument "$@"

# shellcheck source=windows-route.sh
source tools/windows-route.sh
decide_route
echo "running the tests of $trovel_root/build/windows/shell/trovel.exe"
case $trovel_route in
    host) echo "32-bit Wine runs them" ;;
    wow64) echo "this Debian's 64-bit Wine runs them itself (WoW64), in a 64-bit prefix" ;;
    emulated)
        echo "32-bit Wine runs under user-mode emulation (this machine cannot execute 32-bit x86" \
             "code, or TROVEL_X86_32=emulated asked for it)"
        ;;
esac
build_preset windows "-DTROVEL_TEST_CASES_SEPARATELY=$trovel_separately"
# Tests open windows and move the mouse: they get a display of their own.
"${trovel_in_route[@]}" tools/virtual-display.sh ctest --preset windows
