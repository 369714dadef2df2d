#!/usr/bin/env bash
# usage: tools/setup.sh PURPOSE [PACKAGE...]
# Installs from Debian's packages what one purpose needs, and nothing that is already there. The
# game is a 32-bit program, and the route (tools/windows-route.sh) says which Wine runs it: host,
# Debian's 32-bit Wine (the i386 architecture is enabled for it); wow64, the 64-bit Wine alone,
# which runs 32-bit programs itself (no i386 packages); emulated, 32-bit Wine under QEMU, with the
# same sources built for 64-bit Windows and 64-bit Wine beside it. The tools that install source
# this file and call setup_for PURPOSE, which decides the route in their own process.
#   PURPOSE   play: the Windows cross compiler, Wine with its own fonts, a Japanese font, CMake,
#               make, zip and unzip
#             test: play's, and GoogleTest, the host compiler, a virtual X display (xvfb,
#               xauth), xdotool, shellcheck, a PE file parser (python3-pefile), the
#               reproducibility check (reprotest, diffoscope, disorderfs, faketime),
#               newuidmap (uidmap) and systemd-nspawn (systemd-container), with which the
#               fresh root's test enters a stand-in root
#             release: test's but uidmap and systemd-container (a release runs the
#               reproducibility check and the Windows build's tests)
#             bench, soak, screenshots, coverage: play's, GoogleTest, the host compiler, a virtual
#               X display and xdotool, and the tool's own extras (Google Benchmark, Xlib,
#               Four-in-a-row and dbus; ImageMagick; gcovr)
#   PACKAGE   more Debian packages to install with them
# It never lets apt remove a package to install one; apt's messages go to build/log/setup.log,
# whose end it shows when apt fails, and it names what it installed (docs/building.md says how to
# remove it).
# environment:
#   TROVEL_X86_32  host, wow64 or emulated: the route; unset, the machine decides
# installs: those packages, with apt-get, through sudo when you are not root; the i386
#   architecture where 32-bit Wine is Debian's i386 package (taken back when the install fails)

# shellcheck source=windows-route.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-route.sh"

# Decides the route and installs what PURPOSE needs on it, in the calling tool's process.
#   setup_for PURPOSE [PACKAGE...]
setup_for() {
    local purpose=$1 package
    shift
    case $purpose in
        play | test | release | bench | soak | screenshots | coverage) ;;
        *) usage_error "unknown purpose '$purpose'" ;;
    esac
    for package in "$@"; do
        [[ $package =~ ^[a-z0-9][a-z0-9+.-]*(:[a-z0-9]+)?$ ]] ||
            usage_error "'$package' is not a package name"
    done
    local log=$trovel_root/build/log/setup.log as_root=() can_install=yes
    command -v apt-get >/dev/null || can_install=no
    # sudo resets the environment: apt's front end is set past it.
    if [[ $(id -u) -eq 0 ]]; then
        as_root=(env DEBIAN_FRONTEND=noninteractive)
    elif command -v sudo >/dev/null; then
        as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
    else
        can_install=no
    fi
    mkdir -p "$(dirname "$log")"
    : >"$log"
    local updated=no
    # Which Wine this system would install decides the route: apt reads its lists first, or a
    # machine's stale lists could name an older Wine than the one it would then install.
    if [[ $can_install == yes && -z ${TROVEL_X86_32:-} ]] && ! package_installed wine; then
        logged "reading apt's package lists (apt-get update)" "$log" "${as_root[@]}" apt-get update
        updated=yes
    fi
    decide_route

    # Playing: build the game for Windows, and run it. Wine's own fonts come as a player's Wine
    # has them (they are a Recommends of the wine package).
    local packages=(cmake make zip unzip fonts-ipafont-gothic wine fonts-wine) builds preset
    builds=("$trovel_preset")
    [[ $purpose == play ]] || builds+=("${trovel_test_presets[@]}")
    for preset in "${builds[@]}"; do
        case $preset-$trovel_route in
            windows-x64-*) packages+=(g++-mingw-w64-x86-64-posix wine64) ;;
            windows-wow64) packages+=(g++-mingw-w64-i686-posix) ;;
            windows-*) packages+=(g++-mingw-w64-i686-posix wine32:i386) ;;
        esac
    done
    if [[ $purpose != play ]]; then
        # The tests, and the tools that build them: the host compiler, GoogleTest's sources, a
        # private display and the mouse on it.
        packages+=(g++ googletest xvfb xauth xdotool)
    fi
    case $purpose in
        test) packages+=(shellcheck python3-pefile reprotest diffoscope disorderfs faketime uidmap
                    systemd-container) ;;
        release) packages+=(shellcheck python3-pefile reprotest diffoscope disorderfs faketime) ;;
        bench) packages+=(libbenchmark-dev libx11-dev four-in-a-row dbus) ;;
        screenshots) packages+=(imagemagick) ;;
        coverage) packages+=(python3-pefile gcovr) ;;
    esac
    packages+=("$@")

    local missing=()
    for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
        package_installed "$package" || missing+=("$package")
    done
    [[ ${#missing[@]} -gt 0 ]] || return 0
    command -v apt-get >/dev/null ||
        die "this needs apt-get (Debian; Ubuntu not tried). Install by hand: ${missing[*]}"
    [[ $can_install == yes ]] ||
        die "not root and no sudo: cannot install packages; as root (su -c): apt-get install" \
            "${missing[*]}"

    local added_i386=no
    if [[ " ${missing[*]} " == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "setup: enabling the i386 architecture for 32-bit Wine"
        "${as_root[@]}" dpkg --add-architecture i386
        added_i386=yes updated=no  # the lists read before know no i386 package
    fi
    echo "setup: installing ${missing[*]} (the Windows route here: $trovel_route)"
    if [[ $updated == no ]] &&
       ! "${as_root[@]}" apt-get update >>"$log" 2>&1; then
        setup_failed "reading apt's package lists (apt-get update)" "$log" "$added_i386"
    fi
    # --no-remove: apt stops rather than remove a package to make room for these.
    if ! "${as_root[@]}" apt-get install -y --no-remove --no-install-recommends \
           -o Dpkg::Use-Pty=0 "${missing[@]}" >>"$log" 2>&1; then
        local removed
        removed=$(sed -n '/^The following packages will be REMOVED:/,/^[^ ]/{/^ /p}' "$log" | xargs)
        [[ -z $removed ]] ||
            echo "setup: apt would remove $removed to install these; nothing was installed" >&2
        setup_failed "installing ${missing[*]}" "$log" "$added_i386"
    fi
    echo "setup: installed ${missing[*]}, with what they depend on (apt's list: build/log/setup.log;"
    echo "  docs/building.md says how to remove them)"
}

# A failed install takes back the i386 architecture it added, then says what failed.
#   setup_failed STEP LOG ADDED_I386
setup_failed() {
    if [[ $3 == yes ]]; then
        echo "setup: taking back the i386 architecture added for this install" >&2
        "${as_root[@]}" dpkg --remove-architecture i386 || true
    fi
    failed_step "$1" "$2"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    # shellcheck source=common.sh
    source "$(dirname "$0")/common.sh"
    case ${1:-} in
        --help | -h) tool_usage 0 ;;
        "") usage_error "say what for" ;;
    esac
    setup_for "$@"
fi
