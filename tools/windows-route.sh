#!/usr/bin/env bash
# Sourced by every tool that builds or runs the game's Windows builds: how this machine runs them.
#   trovel_route   host: this machine executes 32-bit x86 code, and 32-bit Wine runs natively;
#                  emulated: it cannot (tools/can-run-x86-32.sh), and 32-bit Wine's own processes
#                  run under QEMU's user-mode emulation (tools/x86-32-emulation/).
#                  TROVEL_X86_32=host or =emulated chooses instead of asking the machine.
#   trovel_in_route  the command prefix that runs 32-bit Wine on this route: none on the host, the
#                  emulation wrapper where emulated.
#   trovel_preset  the Windows build that plays, benchmarks, soaks and takes pictures here: the
#                  shipped 32-bit build on the host; where 32-bit code is emulated, the 64-bit build
#                  of the same sources, which 64-bit Wine runs at full speed (every start of an
#                  emulated 32-bit program costs seconds, and a benchmark would time QEMU).
# Which Wine loader and environment run a program of a build is wine-run's to say (cmake/wine-run.sh.in).
# Run rather than sourced, it prints the route and the preset.
#   tools/windows-route.sh
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    # Only when run: sourced, it leaves the caller's working folder alone.
    source "$(dirname "$0")/common.sh"
    no_arguments "$@"
fi
trovel_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
case ${TROVEL_X86_32:-auto} in
    host | emulated) trovel_route=$TROVEL_X86_32 ;;
    auto)
        if "$trovel_tools/can-run-x86-32.sh"; then trovel_route=host; else trovel_route=emulated; fi
        ;;
    *)
        echo "TROVEL_X86_32 is '$TROVEL_X86_32'; it takes host, emulated or auto" >&2
        exit 2
        ;;
esac
if [[ $trovel_route == host ]]; then
    trovel_in_route=()
    trovel_preset=windows
else
    trovel_in_route=("$trovel_tools/x86-32-emulation/run.sh")
    trovel_preset=windows-x64
fi
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    echo "route: $trovel_route; preset: $trovel_preset"
fi
