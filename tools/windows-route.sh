#!/usr/bin/env bash
# usage: tools/windows-route.sh
# How this machine runs the game's Windows builds. Run, it prints the route and the preset;
# sourced by every tool that builds or runs them, it sets
#   trovel_route   host: this machine executes 32-bit x86 code, and 32-bit Wine (Debian's i386
#                  packages) runs the 32-bit programs natively, in a 32-bit prefix;
#                  wow64: this Debian's 64-bit Wine runs 32-bit Windows programs itself (Wine 10.0~
#                  repack-12 on, Debian unstable and testing): no i386 packages, a 64-bit prefix;
#                  emulated: the machine cannot execute 32-bit code (tools/can-run-x86-32.sh), and
#                  32-bit Wine's own processes run under QEMU's user-mode emulation
#                  (tools/x86-32-emulation/).
#                  Without a choice, wow64 where this Debian's Wine is of that kind (installed, or
#                  the one apt would install), else host where 32-bit code runs, else emulated.
#   trovel_in_route  the command prefix that runs 32-bit Wine on this route: the emulation wrapper
#                  where emulated, else none.
#   trovel_preset  the Windows build that plays, benchmarks, soaks and takes pictures here: the
#                  shipped 32-bit build on the host and wow64 routes; where 32-bit code is emulated,
#                  the 64-bit build of the same sources, which 64-bit Wine runs at full speed.
# Which Wine loader and environment run a program of a build is wine-run's to say (cmake/wine-run.sh.in).
# environment:
#   TROVEL_X86_32  host, wow64 or emulated chooses the route instead; auto or unset, the machine
# installs: nothing
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    # Only when run: sourced, it leaves the caller's working folder alone.
    source "$(dirname "$0")/common.sh"
    no_arguments "$@"
fi
trovel_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Where each Debian keeps Wine's loaders, the 32-bit and the 64-bit one: Debian 12 and 13 in
# /usr/lib/wine (wine, and wine64); from Wine 10.0~repack-12 on, each build in its multiarch
# folder (/usr/lib/i386-linux-gnu/wine/wine, /usr/lib/x86_64-linux-gnu/wine/wine). Each loader's
# server is beside it.
trovel_wine32_loaders=(/usr/lib/wine/wine /usr/lib/i386-linux-gnu/wine/wine)
trovel_wine64_loaders=(/usr/lib/wine/wine64 /usr/lib/x86_64-linux-gnu/wine/wine)

# A 64-bit loader runs 32-bit programs itself (WoW64) where the 32-bit Windows DLLs lie beside its
# own, ntdll among them: Debian's Wine from 10.0~repack-12 on. (Debian 12's 64-bit Wine has an
# i386-windows folder too, with one unrelated DLL in it.)
#   trovel_wine_runs_32_bit_programs LOADER64
trovel_wine_runs_32_bit_programs() {
    [[ -f $(dirname "$1")/i386-windows/ntdll.dll ]]
}

# Whether this Debian's Wine is of that kind: the installed one, or before Wine is installed, the
# version apt would install.
trovel_wine_runs_32_bit_in_64_bit() {
    trovel_wine_runs_32_bit_programs "${trovel_wine64_loaders[1]}" && return 0
    local loader
    for loader in "${trovel_wine32_loaders[@]}" "${trovel_wine64_loaders[@]}"; do
        [[ -x $loader ]] && return 1
    done
    local candidate
    candidate=$(apt-cache policy wine 2>/dev/null | sed -n 's/^ *Candidate: *//p')
    [[ -n $candidate && $candidate != "(none)" && $(dpkg --print-architecture 2>/dev/null) == amd64 ]] &&
        dpkg --compare-versions "$candidate" ge 10.0~repack-12
}

case ${TROVEL_X86_32:-auto} in
    host | wow64 | emulated) trovel_route=$TROVEL_X86_32 ;;
    auto)
        if trovel_wine_runs_32_bit_in_64_bit; then
            trovel_route=wow64
        elif "$trovel_tools/can-run-x86-32.sh"; then
            trovel_route=host
        else
            trovel_route=emulated
        fi
        ;;
    *)
        echo "TROVEL_X86_32 is '$TROVEL_X86_32'; it takes host, wow64, emulated or auto" >&2
        exit 2
        ;;
esac
if [[ $trovel_route == emulated ]]; then
    trovel_in_route=("$trovel_tools/x86-32-emulation/run.sh")
    trovel_preset=windows-x64
else
    trovel_in_route=()
    trovel_preset=windows
fi
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    echo "route: $trovel_route; preset: $trovel_preset"
fi
