#!/usr/bin/env bash
# usage: tools/bench.sh [--starts N] [--presses N] [--idle-seconds S]
# Measures what a player feels, each figure beside a reference measured in the same run (these
# machines are shared and noisy, so only ratios and counts mean something), and prints one table.
# Method and recorded figures: docs/performance.md.
#   --starts N          starts of each program timed (10)
#   --presses N         button presses timed in the game's window (1000)
#   --idle-seconds S    seconds the game is left alone on each screen (5)
# environment:
#   TROVEL_X86_32  host, wow64 or emulated: which Wine runs the game (tools/windows-route.sh)
# installs: what benchmarking needs (tools/setup.sh bench: Google Benchmark, Xlib, Four-in-a-row,
#   dbus, beside what playing and the tests need), with apt-get, through sudo when you are not root
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

starts=10 presses=1000 idle_seconds=5
while [[ $# -gt 0 ]]; do
    case $1 in
        --help | -h) tool_usage 0 ;;
        --starts | --presses | --idle-seconds)
            [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || usage_error "$1 takes a number"
            case $1 in
                --starts) starts=$2 ;;
                --presses) presses=$2 ;;
                --idle-seconds) idle_seconds=$2 ;;
            esac
            shift 2
            ;;
        *) usage_error "unknown argument '$1'" ;;
    esac
done
# The references and the benchmark library: Debian's Google Benchmark, Xlib for the start-up
# timer, GNOME's Four-in-a-row and a session bus for it.
# shellcheck source=setup.sh
source tools/setup.sh
setup_for bench
# Under Wine: the 32-bit build where this machine runs 32-bit code, else the 64-bit build.
preset=$trovel_preset
build_preset bench
# The sizes are always the shipped 32-bit build's; the rest runs on this machine's build.
for windows_preset in $(printf '%s\n' windows "$preset" | sort -u); do
    build_preset "$windows_preset" -- trovel minimal_window fair_floor_window feel_bench hold_desktop
done

build=build/$preset
start_virtual_display
# Four-in-a-row's session bus, in the background like the display, for this run.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) ||
    die "could not start a session bus (dbus-daemon --session)"
export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
bus_process=${bus##*$'\n'}
trap '"$build/wine-server" stop; kill "$bus_process"; stop_virtual_display' EXIT
# Wine's environment and loader as wine-run gives them to the tests; the loader is started here
# directly, so that the timer sees the program's own start.
read_wine_environment "$build/wine-run" "$build/shell/trovel.exe"
wine_env=("${trovel_wine_env[@]}")
loader=$trovel_wine_loader
"$build/wine-server" start

rows=()
row() { rows+=("$(printf '%-38s | %14s | %14s | %7s | %-22s | %s' "$@")"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", (b > 0 ? a / b : 0) }'; }
within() { awk -v a="$1" -v b="$2" -v limit="$3" 'BEGIN { print (b > 0 && a / b <= limit) ? "yes" : "NO" }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# Size: the release build of the game beside the minimal window program (both 32-bit).
game_size=$(stat -c %s build/windows/shell/trovel.exe)
minimal_size=$(stat -c %s build/windows/bench/minimal_window.exe)
row "size (bytes, 32-bit release)" "$game_size" "$minimal_size" "$(ratio "$game_size" "$minimal_size")" \
    "<= 1.5x minimal" "$(within "$game_size" "$minimal_size" 1.5)"

# Start-up to the final picture, and resident memory then; rounds interleave the programs.
echo "bench: $starts starts each of trovel.exe, the minimal and the fair-floor window programs" \
     "and Four-in-a-row" >&2
# Every start counts: one that fails ends the bench, naming it, as a median of fewer starts than
# the row says would not be the figure it claims.
timings=$(mktemp)
starts_log=build/log/bench-starts.log
: >"$starts_log"
for start in $(seq "$starts"); do
    for program in trovel minimal fair four; do
        case $program in
            trovel) command=(env "${wine_env[@]}" "$loader" "$build/shell/trovel.exe") ;;
            minimal) command=(env "${wine_env[@]}" "$loader" "$build/bench/minimal_window.exe") ;;
            fair) command=(env "${wine_env[@]}" "$loader" "$build/bench/fair_floor_window.exe") ;;
            four) command=(env NO_AT_BRIDGE=1 /usr/games/four-in-a-row) ;;
        esac
        echo "== $program, start $start of $starts" >>"$starts_log"
        result=$(build/bench/bench/start_timer 300 300 "${command[@]}" 2>>"$starts_log") ||
            failed_step "timing the start of $program (start $start of $starts, start_timer)" \
                "$starts_log"
        echo "$program $result" >>"$timings"
        sleep 0.5
    done
done
pick() { awk -v p="$1" -v f="$2" '$1 == p { for (i = 2; i < NF; i++) if ($i == f) print $(i + 1) }' "$timings" | median; }
start_game=$(pick trovel start_ms) start_minimal=$(pick minimal start_ms) start_four=$(pick four start_ms)
start_fair=$(pick fair start_ms)
rss_game=$(pick trovel rss_kib) rss_minimal=$(pick minimal rss_kib) rss_four=$(pick four rss_kib)
rm -f "$timings"
row "start-up (ms, median of $starts)" "$start_game" "$start_minimal" "$(ratio "$start_game" "$start_minimal")" \
    "<= 1.2x minimal" "$(within "$start_game" "$start_minimal" 1.2)"
row "start-up vs fair floor (ms)" "$start_game" "$start_fair" "$(ratio "$start_game" "$start_fair")" \
    "<= 1.1x fair floor" "$(within "$start_game" "$start_fair" 1.1)"
row "start-up vs Four-in-a-row (ms)" "$start_game" "$start_four" "$(ratio "$start_game" "$start_four")" \
    "< 0.5x Four-in-a-row" "$(within "$start_game" "$start_four" 0.4999)"
row "memory once shown (RSS KiB)" "$rss_game" "$rss_minimal" "$(ratio "$rss_game" "$rss_minimal")" \
    "<= 1.2x minimal" "$(within "$rss_game" "$rss_minimal" 1.2)"
row "memory vs Four-in-a-row (RSS KiB)" "$rss_game" "$rss_four" "$(ratio "$rss_game" "$rss_four")" \
    "< 0.25x Four-in-a-row" "$(within "$rss_game" "$rss_four" 0.2499)"

# In the game's own process: presses, the computer players' pace, idle cost.
echo "bench: $presses presses, a C3 game on the real timer, ${idle_seconds} s alone on each screen" >&2
feel=$("$build/wine-run" "$build/bench/feel_bench.exe" --presses "$presses" \
       --idle-seconds "$idle_seconds" | tr -d '\r')
value() { awk -v k="$1" '$1 == k { print $2 }' <<<"$feel"; }
press_median=$(value press_median_ms) press_p99=$(value press_p99_ms)
empty_median=$(value empty_paint_median_ms) empty_p99=$(value empty_paint_p99_ms)
# Under one 60 Hz frame, and at most three empty round trips.
press_goal() { awk -v a="$1" -v b="$2" 'BEGIN { print (a < 16.7 && a <= 3 * b) ? "yes" : "NO" }'; }
row "press to picture, median (ms)" "$press_median" "$empty_median" "$(ratio "$press_median" "$empty_median")" \
    "< 16.7 ms, <= 3x empty" "$(press_goal "$press_median" "$empty_median")"
row "press to picture, 99th pct (ms)" "$press_p99" "$empty_p99" "$(ratio "$press_p99" "$empty_p99")" \
    "< 16.7 ms, <= 3x empty" "$(press_goal "$press_p99" "$empty_p99")"
pace_mean=$(value pace_mean_ms)
row "computer pace, mean (ms)" "$pace_mean" "300" "$(ratio "$pace_mean" 300)" "300 ms +-10%" \
    "$(awk -v a="$pace_mean" 'BEGIN { print (a >= 270 && a <= 330) ? "yes" : "NO" }')"
row "computer pace, spread (ms)" "sd $(value pace_sd_ms)" "min $(value pace_min_ms)" "" \
    "max $(value pace_max_ms)" "$(value pace_intervals) intervals"
tick=$(value clock_tick_ms)
row "CPU clock check: the presses (ms)" "cpu $(value press_run_cpu_ms)" "" "" "> 0: idle zeros are real" \
    "$(awk -v c="$(value press_run_cpu_ms)" 'BEGIN { print (c > 0) ? "yes" : "NO" }')"
while read -r _ state _ cpu _ timers _ messages; do
    row "idle ${idle_seconds} s: $state" "cpu $cpu ms" "tick $tick ms" "" "<= 1 tick, no WM_TIMER" \
        "$(awk -v c="$cpu" -v t="$tick" -v n="$timers" 'BEGIN { print (c <= t && n == 0) ? "yes" : "NO" }') ($timers WM_TIMER, $messages msgs)"
done < <(grep '^idle ' <<<"$feel")

# The rules, natively, beside one pass over the 100 squares.
# Its table goes to a log with its other words: a run that fails, or prints no table, is named.
rules_log=build/log/rules-bench.log
build/bench/bench/rules_bench --benchmark_format=csv >"$rules_log" 2>&1 ||
    failed_step "the rules' benchmarks (build/bench/bench/rules_bench)" "$rules_log"
rules=$(grep '^"' "$rules_log") ||
    failed_step "the rules' benchmarks printed no results (build/bench/bench/rules_bench)" "$rules_log"
nanoseconds() { awk -F, -v n="\"$1\"" '$1 == n { print $4 }' <<<"$rules"; }
reference=$(nanoseconds referenceSquareScan)
for name in checkLinesOnBoard/rows:0 checkLinesOnBoard/rows:5 checkLinesOnBoard/rows:10 \
            oneComputerMove wholeC3Game; do
    ns=$(nanoseconds "$name")
    row "rules: $name (ns)" "$(printf '%.0f' "$ns")" "$(printf '%.1f' "$reference")" \
        "$(ratio "$ns" "$reference")" "vs one square scan" ""
done

printf '%-38s | %14s | %14s | %7s | %-22s | %s\n' "measure" "Trovel" "reference" "ratio" "goal" "met"
printf '%s\n' "${rows[@]}"
