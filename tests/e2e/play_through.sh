#!/usr/bin/env bash
# Plays the real game as a user would: starts trovel.exe, clicks its buttons with the mouse
# (xdotool) through the title, mode C1, a start and a few moves, quits with control 11 and expects
# exit value 0. A second Windows program looks at the window between the clicks.
# With WINDOWS names (Wine's, as winecfg -v takes them), the game runs in a prefix in which Wine
# presents itself as the first of those Windows that this Wine knows, and the probe confirms it.
set -euo pipefail

if [[ $# -lt 3 ]]; then
    echo "usage: play_through.sh WINE_RUN TROVEL_EXE PROBE_EXE [WINDOWS...]" >&2
    exit 2
fi
wine_run=$1
trovel=$2
probe_exe=$3
shift 3

if [[ -z ${DISPLAY:-} ]]; then
    exec "$(dirname "$0")/../../tools/virtual-display.sh" "$0" "$wine_run" "$trovel" "$probe_exe" "$@"
fi
command -v xdotool >/dev/null || { echo "xdotool is missing: run tools/setup.sh" >&2; exit 2; }
# shellcheck source=../../tools/common.sh
source "$(dirname "$0")/../../tools/common.sh" --here
# shellcheck source=drive_game.sh
source "$(dirname "$0")/drive_game.sh"

# The version each Windows reports of itself, MAJOR.MINOR.BUILD; Windows 10's build is that of
# one of its updates, 10240 to 19045, and differs between Wine versions.
declare -A reported=([win2k]=5.0.2195 [winxp64]=5.2.3790 [win10]='10.0.1[0-9][0-9][0-9][0-9]'
                     [win11]=10.0.22000)
for windows in "$@"; do
    [[ -n ${reported[$windows]:-} ]] || { echo "play_through.sh: no version known for $windows" >&2; exit 2; }
    status=0
    # wine-run bounds each step of making the prefix, and names the one that did not end.
    TROVEL_WINDOWS_VERSION=$windows "$wine_run" --prepare "$trovel" || status=$?
    if [[ $status -eq 0 ]]; then
        export TROVEL_WINDOWS_VERSION=$windows
        break
    fi
    [[ $status -eq 3 ]] || exit "$status"
done
if [[ $# -gt 0 && -z ${TROVEL_WINDOWS_VERSION:-} ]]; then
    echo "FAILED: this Wine presents itself as none of: $*" >&2
    exit 1
fi

"$wine_run" "$trovel" &
game=$!
expect_window
if [[ -n ${TROVEL_WINDOWS_VERSION:-} ]]; then
    version=$(probe windows-version) || fail "the probe did not read the Windows version"
    # shellcheck disable=SC2053
    [[ $version == ${reported[$TROVEL_WINDOWS_VERSION]} ]] ||
        fail "Wine was to present itself as $TROVEL_WINDOWS_VERSION, but reports version $version"
    echo "Wine presents itself as $TROVEL_WINDOWS_VERSION, version $version"
fi
play_c1 3

click 11
expect_exit "¥e (control 11)"
