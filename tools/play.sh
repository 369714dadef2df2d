#!/usr/bin/env bash
# usage: tools/play.sh
# Builds Trovel and starts it under Wine on your display, with the Japanese code page; the tests
# are not built. The first start makes the game's Wine folder (its prefix) in the build tree and
# takes longer (docs/building.md).
# environment:
#   DISPLAY        the X display the game opens on (a desktop session, or ssh -X)
#   TROVEL_X86_32  host, wow64 or emulated: which Wine runs the game (tools/windows-route.sh)
# installs: what playing needs and nothing else (tools/setup.sh play), with apt-get, through sudo
#   when you are not root; the i386 architecture where 32-bit Wine is Debian's i386 package
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
no_arguments "$@"
if [[ -z ${DISPLAY:-} ]]; then
    die "no display (DISPLAY is not set). Run this from a desktop session, or over 'ssh -X'," \
        "or see the window on a virtual display: tools/virtual-display.sh tools/play.sh"
fi

# shellcheck source=setup.sh
source tools/setup.sh
setup_for play
preset=$trovel_preset
if [[ $trovel_route == emulated ]]; then
    echo "32-bit x86 code runs here only under emulation (this machine cannot execute it, or"
    echo "TROVEL_X86_32=emulated asked for that), where the game would answer slowly; playing the"
    echo "64-bit build of the same sources instead."
fi
build_preset "$preset" -DTROVEL_TESTS=OFF -- trovel

echo "Starting build/$preset/shell/trovel.exe (its first start makes Wine's folder for it first)"
TROVEL_WINE_MANAGED=yes exec "build/$preset/wine-run" "build/$preset/shell/trovel.exe"
