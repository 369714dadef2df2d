#!/usr/bin/env bash
# Closes the real game as a user would with its title bar: starts trovel.exe, clicks through the
# title and mode C1 to a game with one move played, then clicks the close button (×) of the
# window's title bar with the mouse (xdotool), and expects the game's process to end at once with
# exit value 0.
set -euo pipefail

if [[ $# -ne 3 ]]; then
    echo "usage: close_with_the_title_bar.sh WINE_RUN TROVEL_EXE PROBE_EXE" >&2
    exit 2
fi
wine_run=$1
trovel=$2
probe_exe=$3

if [[ -z ${DISPLAY:-} ]]; then
    exec "$(dirname "$0")/../../tools/virtual-display.sh" "$0" "$@"
fi
command -v xdotool >/dev/null || { echo "xdotool is missing: run tools/setup.sh" >&2; exit 2; }
# shellcheck source=../../tools/common.sh
source "$(dirname "$0")/../../tools/common.sh" --here
# shellcheck source=drive_game.sh
source "$(dirname "$0")/drive_game.sh"

"$wine_run" "$trovel" &
game=$!
expect_window
play_c1 1

place=$(probe close-box) || fail "the window's title bar has no close button that answers"
click_at "$place" "the title bar's close button"
expect_exit "a click on the title bar's close button"
