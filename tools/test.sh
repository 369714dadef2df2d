#!/usr/bin/env bash
# usage: tools/test.sh [--cases-separately]
# Builds everything and runs every test: the rules natively under AddressSanitizer and UBSan, the
# reproducibility of the download, then the game for 32-bit Windows with its rules, window and
# end-to-end tests under Wine on a private virtual display (your own desktop and mouse are left
# alone). Which Wine runs the 32-bit game here is tools/windows-route.sh's to say; where 32-bit
# code runs only under emulation, the 64-bit build's tests run too. Each test program runs whole,
# its cases in an order GoogleTest shuffles and prints ("Randomizing tests' orders with a seed of
# N").
#   --cases-separately  one CTest test per test case, each in a process of its own, in a fixed
#                       order (slower: every start of a Windows program costs time under Wine)
# environment:
#   TROVEL_X86_32      host, wow64 or emulated: which Wine runs the 32-bit game
#                      (tools/windows-route.sh); unset, the machine decides
#   GTEST_RANDOM_SEED  N: replays the order of a run that printed that seed
# installs: what the tests need (tools/setup.sh test), with apt-get, through sudo when you are not
#   root; the i386 architecture where 32-bit Wine is Debian's i386 package
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
# shellcheck source=setup.sh
source tools/setup.sh

cases_separately_argument "$@"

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

step "installing what is missing"
# The route is decided here, once: every tool, test and wine-run below takes it from the
# environment (TROVEL_X86_32).
setup_for test
installing=$((SECONDS - step_started))
echo "the route for 32-bit Windows programs here: $trovel_route"

step "rules, native build with sanitizers"
# The 32-bit build's Wine prefix boots while the native step and the reproducibility check run,
# rather than at the start of its tests, when the builds are done and nothing else runs. The
# tests wait for it (wine-run holds a lock on the prefix while it boots).
logged "configuring the windows build" build/log/windows.log \
    cmake --preset windows "-DTROVEL_TEST_CASES_SEPARATELY=$trovel_separately"
boot_log=build/log/wine-prefix-boot.log
# A process group of its own, so that a run that stops early ends it too.
setsid "${trovel_in_route[@]}" tools/virtual-display.sh build/windows/wine-run --prepare \
    >"$boot_log" 2>&1 &
boot=$!
trap 'kill -- "-$boot" 2>/dev/null || true' EXIT

build_preset native "-DTROVEL_TEST_CASES_SEPARATELY=$trovel_separately"
ctest --preset native

step "the download is reproducible: built again elsewhere, the same bytes"
tools/check-reproducible.sh

step "tests of the 32-bit Windows build (the shipped trovel.exe) under Wine"
wait "$boot" || failed_step "booting the 32-bit build's Wine prefix (wine-run --prepare)" "$boot_log"
tools/test-x86-32.sh "$@"

if [[ $trovel_route == emulated ]]; then
    # The same sources built for 64-bit Windows also run every test under this machine's own
    # 64-bit Wine.
    step "tests of the 64-bit Windows build under Wine"
    build_preset windows-x64 "-DTROVEL_TEST_CASES_SEPARATELY=$trovel_separately"
    # Tests open windows and move the mouse: they get a display of their own.
    tools/virtual-display.sh ctest --preset windows-x64
fi
trap - ERR
step "all tests passed"
echo "=== the whole test command: $SECONDS s; of it, installing: $installing s, the rest:" \
     "$((SECONDS - installing)) s"
