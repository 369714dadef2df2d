#!/usr/bin/env bash
# usage: tools/windows-route.sh
# How this machine runs the game's Windows builds. Run, it decides and prints the route and the
# builds; sourced (by every tool that builds or runs them), it defines, and decides nothing:
#   decide_route   sets trovel_route, exported as TROVEL_X86_32 for all the tool starts:
#                  host: this machine executes 32-bit x86 code, and 32-bit Wine (Debian's i386
#                  packages) runs the 32-bit programs natively, in a 32-bit prefix;
#                  wow64: this Debian's 64-bit Wine runs 32-bit Windows programs itself (Wine 10.0~
#                  repack-12 on, Debian unstable and testing): no i386 packages, a 64-bit prefix;
#                  emulated: the machine cannot execute 32-bit code (tools/can-run-x86-32.sh), and
#                  32-bit Wine's own processes run under QEMU's user-mode emulation
#                  (tools/x86-32-emulation/).
#                  Without a choice: wow64 where this Debian's Wine is of that version (the one
#                  installed, else the one apt would install), else host where 32-bit code runs,
#                  else emulated. It also sets
#                  trovel_in_route, the command prefix that runs 32-bit Wine on this route (the
#                  emulation's wrapper where emulated, else none);
#                  trovel_preset, the Windows build that plays, benchmarks, soaks and takes
#                  pictures here: the shipped 32-bit build on the host and wow64 routes; where
#                  32-bit code is emulated, the 64-bit build of the same sources, which 64-bit Wine
#                  runs at full speed;
#                  trovel_test_presets, the Windows builds whose tests run here: the 32-bit build,
#                  and where emulated the 64-bit one too.
#   trovel_wine_for MACHINE  (014c: a 32-bit program, 8664: a 64-bit one) sets trovel_loader,
#                  trovel_wineserver and trovel_wine_arch (win32 or win64, the kind of prefix)
#                  for this route, or says why no Wine here fits.
#   refuse_outside_emulation MACHINE COMMAND  stops a tool that would start 32-bit Wine outside
#                  the emulation where the route needs it.
#   package_installed PACKAGE  whether dpkg has the package installed.
# environment:
#   TROVEL_X86_32   host, wow64 or emulated chooses the route instead; auto, or unset, the machine
#   TROVEL_WINE_ROOT  the folder in which Wine's files are looked for (/), for tests
# installs: nothing
trovel_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Whether dpkg has a package installed.
#   package_installed PACKAGE
package_installed() {
    [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]
}

# The version of Debian's Wine here: the one installed, else the one apt would install (its lists
# read first: tools/setup.sh updates them), else nothing.
wine_version() {
    if package_installed wine; then
        dpkg-query -W -f='${Version}' wine
    elif command -v apt-cache >/dev/null; then
        # apt speaks the caller's language (a Japanese desktop's says 候補): its English is read.
        local policy
        policy=$(LC_ALL=C apt-cache policy wine 2>&1) ||
            die "apt-cache policy wine failed, and the route follows from the Wine that apt would" \
                "install; its words: $policy"
        sed -n 's/^ *Candidate: *//p' <<<"$policy" | grep -vx '(none)' || true
    fi
}

# Where each Debian keeps Wine's loaders: Debian 12 and 13 in /usr/lib/wine (wine for 32-bit
# programs, wine64 for 64-bit ones); from Wine 10.0~repack-12 on, each build in its multiarch
# folder (/usr/lib/i386-linux-gnu/wine/wine, /usr/lib/x86_64-linux-gnu/wine/wine). Each loader's
# server is beside it: wineserver32 or wineserver64 in /usr/lib/wine (wineserver there is a
# script that chooses one), wineserver in the multiarch folders. Nothing in /usr/bin is relied on.
trovel_wine_root=${TROVEL_WINE_ROOT:-}
trovel_wine32_loaders=("$trovel_wine_root/usr/lib/i386-linux-gnu/wine/wine"
                       "$trovel_wine_root/usr/lib/wine/wine")
trovel_wine64_loaders=("$trovel_wine_root/usr/lib/x86_64-linux-gnu/wine/wine"
                       "$trovel_wine_root/usr/lib/wine/wine64")

# A 64-bit loader runs 32-bit programs itself (WoW64) where the 32-bit Windows DLLs lie beside its
# own, ntdll among them: Debian's Wine from 10.0~repack-12 on. (Debian 12's 64-bit Wine has an
# i386-windows folder too, with one unrelated DLL in it.)
#   trovel_wine_runs_32_bit_programs LOADER64
trovel_wine_runs_32_bit_programs() {
    [[ -x $1 && -f $(dirname "$1")/i386-windows/ntdll.dll ]]
}

# The route this machine takes, by one rule that gives the same answer before Wine is installed
# and after: the version of Wine (wine_version), then whether 32-bit code runs.
trovel_machine_route() {
    local version probe=0
    version=$(wine_version) || exit 1
    # 10.0~repack-12~ sorts below 10.0~repack-12 and its backports (~bpo...).
    if [[ -n $version && $(dpkg --print-architecture 2>/dev/null) == amd64 ]] &&
       dpkg --compare-versions "$version" ge 10.0~repack-12~; then
        echo wow64
        return 0
    fi
    # The probe says why it answered no; where it could not tell (3), no route is guessed.
    "$trovel_tools/can-run-x86-32.sh" || probe=$?
    case $probe in
        0) echo host ;;
        1) echo emulated ;;
        *) die "no route decided: tools/can-run-x86-32.sh could not tell whether 32-bit x86 code" \
               "runs here (its words above); or choose one with TROVEL_X86_32" ;;
    esac
}

# Decides the route once: from TROVEL_X86_32 where it names one (as the tool that started this
# one handed it down), else from the machine; exports it, and sets what follows from it.
# shellcheck disable=SC2034 # the caller's
decide_route() {
    case ${TROVEL_X86_32:-auto} in
        host | wow64 | emulated) trovel_route=$TROVEL_X86_32 ;;
        auto) trovel_route=$(trovel_machine_route) || exit 1 ;;
        *) die "TROVEL_X86_32 is '$TROVEL_X86_32'; it takes host, wow64, emulated or auto" ;;
    esac
    export TROVEL_X86_32=$trovel_route
    if [[ $trovel_route == emulated ]]; then
        trovel_in_route=("$trovel_tools/x86-32-emulation/run.sh")
        trovel_preset=windows-x64
        trovel_test_presets=(windows windows-x64)
    else
        trovel_in_route=()
        trovel_preset=windows
        trovel_test_presets=(windows)
    fi
}

# Where 32-bit code runs only under emulation, a 32-bit program's Wine must be started inside it.
#   refuse_outside_emulation MACHINE COMMAND
refuse_outside_emulation() {
    if [[ $1 == 014c && $trovel_route == emulated && -z ${TROVEL_X86_32_EMULATED:-} ]]; then
        die "32-bit x86 code runs here only under emulation: run" \
            "tools/x86-32-emulation/run.sh $2 instead"
    fi
}

# The loader, server and prefix kind for a program of one machine type on this route.
#   trovel_wine_for MACHINE
# shellcheck disable=SC2034 # the caller's
trovel_wine_for() {
    local candidates=() loader
    trovel_loader="" trovel_wineserver="" trovel_wine_arch=win64
    if [[ $1 == 014c && $trovel_route == wow64 ]]; then
        candidates=("${trovel_wine64_loaders[@]}")
        [[ -z ${TROVEL_WINE64:-} ]] || candidates=("$TROVEL_WINE64")
        for loader in "${candidates[@]}"; do
            trovel_wine_runs_32_bit_programs "$loader" && { trovel_loader=$loader; break; }
        done
        [[ -n $trovel_loader ]] ||
            die "no 64-bit Wine here runs 32-bit programs (looked for ${candidates[*]} with" \
                "i386-windows/ntdll.dll beside it); run tools/setup.sh test, or" \
                "TROVEL_X86_32=host runs them with 32-bit Wine"
    else
        if [[ $1 == 014c ]]; then
            trovel_wine_arch=win32
            candidates=("${trovel_wine32_loaders[@]}")
            [[ -z ${TROVEL_WINE32:-} ]] || candidates=("$TROVEL_WINE32")
        else
            candidates=("${trovel_wine64_loaders[@]}")
            [[ -z ${TROVEL_WINE64:-} ]] || candidates=("$TROVEL_WINE64")
        fi
        for loader in "${candidates[@]}"; do
            [[ -x $loader ]] && { trovel_loader=$loader; break; }
        done
        [[ -n $trovel_loader ]] ||
            die "no Wine loader for $trovel_wine_arch programs: looked for ${candidates[*]};" \
                "run tools/setup.sh test"
    fi
    local server
    for server in "$(dirname "$trovel_loader")/wineserver${trovel_wine_arch#win}" \
                  "$(dirname "$trovel_loader")/wineserver"; do
        [[ -x $server ]] && { trovel_wineserver=$server; return 0; }
    done
    die "no wineserver beside $trovel_loader (looked for wineserver${trovel_wine_arch#win} and" \
        "wineserver)"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    # shellcheck source=common.sh
    source "$trovel_tools/common.sh"
    no_arguments "$@"
    decide_route
    echo "route: $trovel_route; plays $trovel_preset; tests ${trovel_test_presets[*]}"
fi
