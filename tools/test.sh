#!/usr/bin/env bash
# usage: tools/test.sh [--cases-separately]
# Builds everything and runs every test: the rules natively under AddressSanitizer and UBSan, and
# the game for 32-bit Windows with its rules, window and end-to-end tests under Wine on private
# virtual displays (your own desktop and mouse are left alone), and beside them the native tests
# and the reproducibility of the download. Which Wine runs the 32-bit game here is
# tools/windows-route.sh's to say; where 32-bit code runs only under emulation, the 64-bit build's
# tests run too. Each test program runs whole (the window tests under Wine in three shards side by
# side), its cases in an order GoogleTest shuffles and prints ("Randomizing tests' orders with a
# seed of N").
#   --cases-separately  one CTest test per test case, each in a process of its own, in a fixed
#                       order (slower: every start of a Windows program costs time under Wine)
# environment:
#   TROVEL_X86_32      host, wow64 or emulated: which Wine runs the 32-bit game
#                      (tools/windows-route.sh); auto or unset, the machine decides
#   GTEST_RANDOM_SEED  N (1 to 99999): replays the orders of a run that printed that seed (one is
#                      chosen anew each run)
# installs: what the tests need (tools/setup.sh test), with apt-get, through sudo when you are not
#   root; the i386 architecture where 32-bit Wine is Debian's i386 package. What the native build
#   needs first; the rest in the background while the builds run (build/log/setup-background.log)
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=setup.sh
source tools/setup.sh

cases_separately_argument "$@"

# One seed a run, chosen here once: every test program shuffles its cases by it, and the window
# tests' shards split their cases by it, so that GTEST_RANDOM_SEED=N replays a whole run.
export GTEST_RANDOM_SEED=${GTEST_RANDOM_SEED:-$((RANDOM + 1))}
[[ $GTEST_RANDOM_SEED =~ ^[1-9][0-9]{0,4}$ ]] ||
    usage_error "GTEST_RANDOM_SEED is '$GTEST_RANDOM_SEED'; it takes a number from 1 to 99999"
echo "test: the tests' orders and the window tests' shards come from the seed $GTEST_RANDOM_SEED" \
     "(GTEST_RANDOM_SEED=$GTEST_RANDOM_SEED tools/test.sh does the same again)"

# Each step says how long the one before it took, so that the minutes can be seen going.
step_started=$SECONDS step_name=""
step() {
    if [[ -n $step_name ]]; then
        printf '=== %s: %d s\n' "$step_name" $((SECONDS - step_started))
    fi
    step_name=$* step_started=$SECONDS
    printf '\n=== %s\n' "$*"
}
# -E: a failure inside a function (build_preset) reaches the trap too.
set -E
on_error() { echo "test: FAILED during: $step_name" >&2; }
trap on_error ERR
# A run ended by a signal says where; the EXIT trap below then ends what it started.
trap 'echo "test: ended by SIGTERM during: $step_name" >&2; exit 143' TERM
trap 'echo "test: ended by SIGINT during: $step_name" >&2; exit 130' INT

step "installing what the native build needs; what the rest needs installs beside the builds"
# The route is decided here, once: every tool, test and wine-run below takes it from the
# environment (TROVEL_X86_32).
setup_for --builds-first test
installing=$((SECONDS - step_started))
echo "the route for 32-bit Windows programs here: $trovel_route"

# Every step runs in a process group of its own, which this run ends however it ends. Beside the
# steps that keep both cores busy, the ones that mostly wait run in the background, their output
# in a log: the
# 32-bit build's Wine prefix boots during the Windows build, once Wine is installed, and the native
# tests and the reproducibility check run beside the Windows tests, which mostly wait on Wine
# (two builds of one tree take turns: build_preset). The install in the background is not ended
# with them, which could leave dpkg's work half done: a run that ends early waits for it.
background=()
end_background() {
    local group
    for group in "${background[@]}"; do
        kill -- "-$group" 2>/dev/null || true
    done
    if [[ -n ${trovel_setup_background:-} ]]; then
        echo "test: waiting for the install in the background to end (build/log/setup.log)" >&2
        wait "$trovel_setup_background" || true
    fi
}
trap end_background EXIT
# Runs a command, or a function of this script, in a process group of its own, which this run
# ends however it ends (a signal to this script alone included); sets $! as usual.
#   in_group COMMAND [ARGUMENT...]
in_group() {
    # Job control gives the job a process group of its own.
    set -m
    (
        trap - ERR
        "$@"
    ) </dev/null &
    set +m
    background+=("$!")
}
#   in_background LOG COMMAND [ARGUMENT...]
in_background() {
    local log=$1
    shift
    in_group "$@" >"$log" 2>&1
}
# Waits for a job of in_group and returns its exit value. What is left of its group is ended at
# once, while the group's number is still its own, and the run forgets the group: a number the
# system has given to another process since is never signalled.
#   wait_group PID
wait_group() {
    local status=0 group kept=()
    wait "$1" || status=$?
    kill -- "-$1" 2>/dev/null || true
    for group in "${background[@]}"; do
        [[ $group == "$1" ]] || kept+=("$group")
    done
    background=("${kept[@]}")
    return "$status"
}
# Runs a step in a process group of its own and waits for it.
#   in_front COMMAND [ARGUMENT...]
in_front() {
    in_group "$@"
    wait_group "$!"
}
# The output of a job in the background, once it has ended; where it failed, the run stops,
# naming the step.
#   finish_background PID STEP LOG
finish_background() {
    local status=0
    wait_group "$1" || status=$?
    cat "$3"
    [[ $status -eq 0 ]] || failed_step "$2" "$3"
}
# Waits for a group of the install in the background; the time the run stood waiting counts as
# installing.
waited=0
wait_for_install() {
    local from=$SECONDS
    setup_wait "$1"
    waited=$((waited + SECONDS - from))
}

step "rules, native build with sanitizers"
in_front build_preset native "-DTROVEL_TEST_CASES_SEPARATELY=$trovel_separately"

step "the 32-bit Windows build (the shipped trovel.exe); beside it, once Wine is installed, its" \
     "Wine prefix boots"
wait_for_install windows
windows_options=("-DTROVEL_TEST_CASES_SEPARATELY=$trovel_separately")
# The prefix is the configured tree's (its wine-run): configured first, it boots while the build
# goes on.
in_front configure_preset windows "${windows_options[@]}"
boot_prefix() {
    setup_wait wine
    "${trovel_in_route[@]}" tools/virtual-display.sh build/windows/wine-run --prepare
}
boot_log=build/log/wine-prefix-boot.log
in_background "$boot_log" boot_prefix
boot=$!
in_front build_preset windows "${windows_options[@]}"
if [[ $trovel_route == emulated ]]; then
    in_front build_preset windows-x64 "-DTROVEL_TEST_CASES_SEPARATELY=$trovel_separately"
fi

step "tests of the 32-bit Windows build (the shipped trovel.exe) under Wine, and beside them the" \
     "native tests (the rules natively, the tools, the package) and the reproducibility check (the" \
     "download built again elsewhere, the same bytes)"
wait_for_install all
background_install=$trovel_setup_seconds
wait_group "$boot" ||
    failed_step "booting the windows build's Wine prefix (wine-run --prepare)" "$boot_log"
native_log=build/log/native-tests.log
in_background "$native_log" ctest --preset native
native_tests=$!
reproducible_log=build/log/check-reproducible.log
in_background "$reproducible_log" tools/check-reproducible.sh
reproducible=$!
in_front tools/test-x86-32.sh "$@"
echo "--- the native tests ($native_log):"
finish_background "$native_tests" "the native tests" "$native_log"
echo "--- the reproducibility check ($reproducible_log):"
finish_background "$reproducible" "the reproducibility check" "$reproducible_log"

if [[ $trovel_route == emulated ]]; then
    # The same sources built for 64-bit Windows also run every test under this machine's own
    # 64-bit Wine.
    step "tests of the 64-bit Windows build under Wine"
    # Tests open windows and move the mouse: they get a display of their own.
    in_front tools/virtual-display.sh ctest --preset windows-x64
fi
trap - ERR
step "all tests passed"
installing=$((installing + waited))
echo "=== the whole test command: $SECONDS s; of it, installing: $installing s (before the builds," \
     "and waiting for the install beside them; that install took $background_install s), the" \
     "rest: $((SECONDS - installing)) s"
