# Drives the running game as a user would, for the end-to-end tests and the screenshots: clicks
# its buttons with the mouse (xdotool) and asks a second Windows program what the window shows.
# Every wait has its bound (wait_seconds of tools/common.sh, which the caller sources) and fails
# naming what did not happen; a failure ends the game first, so that nothing of it lingers.
# Sourced; the caller sets wine_run, probe_exe and game (the game's process id).
# shellcheck shell=bash disable=SC2154 # those three are the caller's

# One question to the probe, bounded: a probe that cannot answer counts as no answer.
#   probe [--within SECONDS] QUESTION...
probe() {
    local seconds
    seconds=$(wait_seconds screen_answer)
    if [[ $1 == --within ]]; then
        seconds=$2
        shift 2
    fi
    timeout -k 2 "$seconds" "$wine_run" "$probe_exe" "$@" | tr -d '\r'
    return "${PIPESTATUS[0]}"
}

# Ends the game, if it still runs, and waits until it has gone; with a prefix of its own
# (TROVEL_WINDOWS_VERSION), stops that prefix's wineserver too, and with it every Wine process
# there. The shared prefix's server is the test run's to stop (wine-server stop).
end_game() {
    [[ -n ${game:-} ]] || return 0
    kill -KILL "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
    game=""
    if [[ -n ${TROVEL_WINDOWS_VERSION:-} ]]; then
        read_wine_environment "$wine_run" "$probe_exe"
        local server
        server=$(printf '%s\n' "${trovel_wine_env[@]}" | sed -n 's/^WINESERVER=//p')
        timeout -k 2 "$(wait_seconds wine_step)" env "${trovel_wine_env[@]}" "$server" -k \
            2>/dev/null || true
    fi
}

fail() {
    echo "FAILED: $*" >&2
    end_game
    exit 1
}

# What is left of the game's window: for a game that did not end when it should have.
window_left() {
    case $(probe visible 2>/dev/null) in
        1) echo "its window is still shown" ;;
        0) echo "its window is still there, hidden" ;;
        *) echo "its window is gone, its process not" ;;
    esac
}

# Where the game's Linux process waits, thread by thread, as the kernel names it: the same process
# as Wine's loader, and under the emulation as qemu-i386, which adds a thread of its own.
process_waits() {
    local task waits=()
    for task in /proc/"$game"/task/*; do
        waits+=("$(cat "$task/wchan" 2>/dev/null || echo unknown)")
    done
    echo "${#waits[@]} thread(s) waiting in: ${waits[*]}"
}

# Waits until the probe's answer to the question equals the expected text: the game answers a
# press at once, and its computers move every 300 ms.
#   expect EXPECTED QUESTION...
expect() {
    local expected=$1
    shift
    local answer="" bound
    bound=$(wait_seconds screen_answer)
    local deadline=$((SECONDS + bound))
    while ((SECONDS < deadline)); do
        answer=$(probe --within $((deadline - SECONDS + 1)) "$@" 2>/dev/null || true)
        [[ $answer == "$expected" ]] && return 0
        sleep 0.25
    done
    fail "probe $* answered '$answer' for $bound s, expected '$expected'"
}

# Waits until the game's window is there, from the game's start.
expect_window() {
    local bound
    bound=$(wait_seconds window_shown)
    local deadline=$((SECONDS + bound))
    while ((SECONDS < deadline)); do
        probe --within $((deadline - SECONDS + 1)) exists >/dev/null 2>&1 && return 0
        kill -0 "$game" 2>/dev/null || fail "trovel.exe ended before its window appeared"
        sleep 0.25
    done
    fail "the game's window did not appear within $bound s of its start"
}

# Waits until the game's process has ended by itself after what a user did, and expects exit
# value 0: the game promises to end at once.
#   expect_exit WHAT_WAS_DONE
expect_exit() {
    local bound status=0
    bound=$(wait_seconds game_exit)
    local deadline=$((SECONDS + bound))
    while kill -0 "$game" 2>/dev/null && ((SECONDS < deadline)); do
        sleep 0.1
    done
    if kill -0 "$game" 2>/dev/null; then
        fail "the game did not end within $bound s of $1: $(window_left); $(process_waits)"
    fi
    wait "$game" || status=$?
    game=""
    [[ $status -eq 0 ]] || fail "the game ended with exit value $status after $1, not 0"
    echo "trovel.exe ended with exit value 0 after $1"
}

# Clicks the left mouse button at a place of the screen, "X Y", naming what is there.
#   click_at PLACE WHAT
click_at() {
    local place=$1 bound here
    bound=$(wait_seconds screen_answer)
    # --sync waits for the pointer to leave where it was: on a pointer already at the place,
    # Debian 12's xdotool would wait out its own 15 s before it clicks.
    here=$(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')
    local move=()
    # shellcheck disable=SC2206 # the place is two numbers
    [[ $here == "$place" ]] || move=(mousemove --sync $place)
    timeout -k 2 "$bound" xdotool "${move[@]}" click 1 ||
        fail "xdotool did not click $2 at $place within $bound s (the pointer: $here)"
    echo "clicked $2 at $place"
}

# Clicks a control of the game's window.
#   click ID
click() {
    local place
    place=$(probe center "$1") || fail "control $1 not found"
    click_at "$place" "control $1"
}

# From the title screen, chooses mode C1 and starts a game (a white board), then plays MOVES moves
# in columns 2, 4, 6...: after each, one more green piece (the user's) and one more blue (the
# computer's), and the user's columns open again.
#   play_c1 MOVES
play_c1() {
    local move
    expect "ぴ" label 0
    click 0
    expect "PL" label 0
    click 1
    expect "色" label 9
    click 0
    expect "崩" label 10
    expect 0 count 00ff00
    expect 100 count ffffff
    for ((move = 1; move <= $1; move++)); do
        click $((2 * move))
        expect "$move" count 00ff00
        expect "$move" count 0000ff
        expect 1 enabled 4
        echo "move $move played, and the computer's"
    done
}
