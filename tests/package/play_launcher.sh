#!/usr/bin/env bash
# An ordinary user plays the installed game through its launcher, on the display it is given: the
# first start makes the prefix; the title comes up, a game of C1 is played for three moves, and ¥e
# quits with exit value 0, which the launcher passes on. The window probe runs in the game's
# prefix beside it, with the launcher's environment.
#   tests/package/play_launcher.sh WINDOW_PROBE.exe
set -euo pipefail
probe_exe=$1
prefix=${XDG_DATA_HOME:-$HOME/.local/share}/trovel/prefix
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wine_run=$work/wine-run
printf '#!/bin/sh\nWINEPREFIX=%s WINEDLLOVERRIDES=winemenubuilder.exe=d LC_ALL=ja_JP.UTF-8 exec wine "$@"\n' \
    "$prefix" >"$wine_run"
chmod +x "$wine_run"

# The bounds of the end-to-end tests, and their way of driving the game.
# shellcheck source=../../tools/common.sh
source "$(dirname "$0")/../../tools/common.sh" --here
# shellcheck source=../e2e/drive_game.sh
source "$(dirname "$0")/../e2e/drive_game.sh"

trovel >"$work/trovel.log" 2>&1 &
game=$!
# The first start makes the prefix (Wine's own start-up, bounded as wine-run bounds it), then the
# game's window comes up within its own bound.
deadline=$((SECONDS + $(wait_seconds wine_step)))
while [[ ! -e $prefix/.trovel-ready ]] && kill -0 "$game" 2>/dev/null && ((SECONDS < deadline)); do
    sleep 0.5
done
[[ -e $prefix/.trovel-ready ]] ||
    fail "no prefix made within $(wait_seconds wine_step) s of the first start:" \
        "$(tail -n 5 "$work/trovel.log")"
echo "the prefix is made: $prefix"
expect_window
play_c1 3
click 11
expect_exit "¥e (control 11), through the launcher"
# The prefix's server ends after its last program, and with it every Wine process of the player's,
# before the purge. It is where the launcher finds it: on the PATH, or beside Wine's loaders.
wineserver=""
for candidate in "$(command -v wineserver)" /usr/lib/wine/wineserver /usr/lib/*/wine/wineserver; do
    if [[ -n $candidate && -x $candidate ]]; then
        wineserver=$candidate
        break
    fi
done
[[ -n $wineserver ]] || fail "no wineserver on the PATH, in /usr/lib/wine or /usr/lib/*/wine"
status=0
timeout -k 2 "$(wait_seconds wine_step)" env WINEPREFIX="$prefix" "$wineserver" -w || status=$?
case $status in
    0) ;;
    124 | 137) fail "the prefix's wineserver did not end within $(wait_seconds wine_step) s of the" \
                  "game's exit" ;;
    *) fail "$wineserver -w failed with exit value $status" ;;
esac
