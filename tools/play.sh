#!/usr/bin/env bash
# Builds Trovel and starts it under Wine on your display, with the Japanese code page. Installs
# only what playing needs (tools/setup.sh play); the tests are not built.
#   tools/play.sh
set -euo pipefail
source "$(dirname "$0")/common.sh"
no_arguments "$@"
if [[ -z ${DISPLAY:-} ]]; then
    echo "play: no display (DISPLAY is not set). Run this from a desktop session, or over" >&2
    echo "'ssh -X', or see the window on a virtual display: tools/virtual-display.sh tools/play.sh" >&2
    exit 1
fi

tools/setup.sh play
source tools/windows-route.sh
preset=$trovel_preset
if [[ $trovel_route == emulated ]]; then
    echo "32-bit x86 code runs here only under emulation (this machine cannot execute it, or"
    echo "TROVEL_X86_32=emulated asked for that), where the game would answer slowly; playing the"
    echo "64-bit build of the same sources instead."
fi
build_preset "$preset" -DTROVEL_TESTS=OFF -- trovel

echo "Starting build/$preset/shell/trovel.exe (the first start prepares Wine, ~15 s)"
TROVEL_WINE_MANAGED=yes exec "build/$preset/wine-run" "build/$preset/shell/trovel.exe"
