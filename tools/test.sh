#!/usr/bin/env bash
# Builds everything and runs every test: the rules natively under AddressSanitizer and UBSan,
# then the game for 32-bit Windows with its rules, window and end-to-end tests under Wine on a
# private virtual display (your own desktop and mouse are left alone): 32-bit Wine, or where this
# Debian's 64-bit Wine runs 32-bit programs itself, that one (tools/windows-route.sh). Where this
# machine cannot execute 32-bit code, or TROVEL_X86_32=emulated asks for it, 32-bit Wine runs under
# user-mode emulation, and the 64-bit build's tests run too.
# Each test program runs whole, its cases in an order GoogleTest shuffles and prints ("Randomizing
# tests' orders with a seed of N"); GTEST_RANDOM_SEED=N replays that order.
#   tools/test.sh [--cases-separately]
#     --cases-separately  one CTest test per test case, each in a process of its own, in a fixed
#                         order (slower: every start of a Windows program costs time under Wine)
set -euo pipefail
source "$(dirname "$0")/common.sh"

separately=OFF pass_on=()
case ${1:-} in
    "") ;;
    --cases-separately) separately=ON pass_on=(--cases-separately) ;;
    --help | -h) tool_usage 0 ;;
    *) echo "test.sh: unknown argument '$1'" >&2; tool_usage 2 ;;
esac
[[ $# -le 1 ]] || { echo "test.sh: unknown argument '$2'" >&2; tool_usage 2; }

# Each step says how long the one before it took, so that the minutes can be seen going.
step_started=$SECONDS step_name=""
step() {
    if [[ -n $step_name ]]; then
        printf '=== %s: %d s\n' "$step_name" $((SECONDS - step_started))
    fi
    step_name=$* step_started=$SECONDS
    printf '\n=== %s\n' "$*"
}
on_error() { echo "test: FAILED during: $current" >&2; }
trap on_error ERR

current="installing what is missing"
step "$current"
tools/setup.sh test

current="rules, native build with sanitizers"
step "$current"
build_preset native "-DTROVEL_TEST_CASES_SEPARATELY=$separately"
ctest --preset native

current="the download is reproducible: built again elsewhere, the same bytes"
step "$current"
tools/check-reproducible.sh

current="tests of the 32-bit Windows build (the shipped trovel.exe) under Wine"
step "$current"
tools/test-x86-32.sh "${pass_on[@]}"

source tools/windows-route.sh
if [[ $trovel_route == emulated ]]; then
    # The same sources built for 64-bit Windows also run every test under this machine's own
    # 64-bit Wine.
    current="tests of the 64-bit Windows build under Wine"
    step "$current"
    build_preset windows-x64 "-DTROVEL_TEST_CASES_SEPARATELY=$separately"
    # Tests open windows and move the mouse: they get a display of their own.
    tools/virtual-display.sh ctest --preset windows-x64
fi
trap - ERR
step "all tests passed"
echo "=== the whole test command: $SECONDS s"
