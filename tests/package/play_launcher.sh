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

trovel >"$work/trovel.log" 2>&1 &
game=$!
# shellcheck source=../e2e/drive_game.sh
source "$(dirname "$0")/../e2e/drive_game.sh"
# The first start makes the prefix, in a minute or so; the probe waits for it, in its own words.
for _ in $(seq 600); do
    if [[ -e $prefix/.trovel-ready ]] || ! kill -0 "$game" 2>/dev/null; then
        break
    fi
    sleep 0.5
done
[[ -e $prefix/.trovel-ready ]] || fail "no prefix made: $(cat "$work/trovel.log")"
echo "the prefix is made: $prefix"
expect "" exists
expect "ぴ" label 0
click 0
expect "PL" label 0
click 1
expect "色" label 9
click 0
expect "崩" label 10
expect 0 count 00ff00
expect 100 count ffffff
for move in 1 2 3; do
    click $((2 * move))
    expect "$move" count 00ff00
    expect "$move" count 0000ff
    expect 1 enabled 4
    echo "move $move played, and the computer's"
done
click 11
status=0
wait "$game" || status=$?
[[ $status -eq 0 ]] || fail "trovel exited with $status: $(tail -n 5 "$work/trovel.log")"
echo "trovel quit with exit value 0"
WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
