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
#               reproducibility check and the Windows build's tests), and package's
#             package: play's, and the Debian package's build and checks (debhelper, dpkg-dev,
#               lintian, appstream, python3 for its icons)
#             bench, soak, screenshots, coverage: play's, GoogleTest, the host compiler, a virtual
#               X display and xdotool, and the tool's own extras (Google Benchmark, Xlib,
#               Four-in-a-row and dbus; ImageMagick; gcovr)
#   PACKAGE   more Debian packages to install with them
# It never lets apt remove a package to install one; apt's messages go to build/log/setup.log,
# whose end it shows when apt fails, and it names what it installed (docs/building.md says how to
# remove it).
# environment:
#   TROVEL_X86_32  host, wow64 or emulated: the route; auto or unset, the machine decides
# installs: those packages, with apt-get, through sudo when you are not root; the i386
#   architecture where 32-bit Wine is Debian's i386 package (taken back when the install fails)

# shellcheck source=windows-route.sh
source "$(dirname "${BASH_SOURCE[0]}")/windows-route.sh"

# Decides the route and installs what PURPOSE needs on it, in the calling tool's process. With
# --builds-first, only what the native build needs (the host compiler, CMake, make, GoogleTest) is
# installed before it returns; what the Windows build needs (the cross compiler, zip), then Wine
# (with its fonts and the virtual display, which a Wine prefix needs to boot), then the rest
# (xdotool, shellcheck, the reproducibility check's tools...), install after it in the
# background, one apt run each (apt installs one at a time), while the caller builds: setup_wait
# says when they are there.
#   setup_for [--builds-first] PURPOSE [PACKAGE...]
setup_for() {
    local builds_first=no
    if [[ ${1:-} == --builds-first ]]; then
        builds_first=yes
        shift
    fi
    local purpose=$1 package
    shift
    trovel_setup_background=""
    case $purpose in
        play | test | release | package | bench | soak | screenshots | coverage) ;;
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
    if [[ $can_install == yes && ${TROVEL_X86_32:-auto} == auto ]] && ! package_installed wine; then
        logged "reading apt's package lists (apt-get update)" "$log" "${as_root[@]}" apt-get update
        updated=yes
    fi
    decide_route

    # Playing: build the game for Windows, and run it. Wine's own fonts come as a player's Wine
    # has them (they are a Recommends of the wine package).
    local packages=(cmake make zip unzip fonts-ipafont-gothic wine fonts-wine) builds preset
    builds=("$trovel_preset")
    [[ $purpose == play || $purpose == package ]] || builds+=("${trovel_test_presets[@]}")
    for preset in "${builds[@]}"; do
        case $preset-$trovel_route in
            windows-x64-*) packages+=(g++-mingw-w64-x86-64-posix wine64) ;;
            windows-wow64) packages+=(g++-mingw-w64-i686-posix) ;;
            windows-*) packages+=(g++-mingw-w64-i686-posix wine32:i386) ;;
        esac
    done
    if [[ $purpose != play && $purpose != package ]]; then
        # The tests, and the tools that build them: the host compiler, GoogleTest's sources, a
        # private display and the mouse on it.
        packages+=(g++ libgtest-dev xvfb xauth xdotool)
    fi
    case $purpose in
        test) packages+=(shellcheck python3-pefile reprotest diffoscope disorderfs faketime uidmap
                    systemd-container) ;;
        release) packages+=(shellcheck python3-pefile reprotest diffoscope disorderfs faketime
                            debhelper dpkg-dev lintian appstream python3) ;;
        package) packages+=(debhelper dpkg-dev lintian appstream python3) ;;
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

    echo "setup: installing ${missing[*]} (the Windows route here: $trovel_route)"
    local added_i386=no
    if [[ $builds_first == no ]]; then
        setup_lists "${missing[@]}"
        setup_install "$log" "$added_i386" "${missing[@]}"
        return 0
    fi
    local native=() windows=() wine=() rest=()
    for package in "${missing[@]}"; do
        case $package in
            cmake | make | g++ | libgtest-dev) native+=("$package") ;;
            g++-mingw-w64-* | zip) windows+=("$package") ;;
            wine | wine32:i386 | wine64 | fonts-wine | fonts-ipafont-gothic | xvfb | xauth)
                wine+=("$package")
                ;;
            *) rest+=("$package") ;;
        esac
    done
    # The i386 architecture, and its lists, are Wine's alone: they wait for the background.
    setup_lists "${native[@]}" "${windows[@]}"
    [[ ${#native[@]} -eq 0 ]] || setup_install "$log" "$added_i386" "${native[@]}"
    # The background's account, one line a group as it is installed: its name and the seconds
    # since the background began.
    trovel_setup_marks=$trovel_root/build/log/setup-background.marks
    trovel_setup_output=$trovel_root/build/log/setup-background.log
    : >"$trovel_setup_marks"
    local began=$SECONDS
    (
        [[ ${#windows[@]} -eq 0 ]] || setup_install "$log" "$added_i386" "${windows[@]}"
        echo "windows $((SECONDS - began))" >>"$trovel_setup_marks"
        if [[ ${#wine[@]} -gt 0 ]]; then
            setup_lists "${wine[@]}"
            setup_install "$log" "$added_i386" "${wine[@]}"
        fi
        echo "wine $((SECONDS - began))" >>"$trovel_setup_marks"
        if [[ ${#rest[@]} -gt 0 ]]; then
            setup_lists "${rest[@]}"
            setup_install "$log" "$added_i386" "${rest[@]}"
        fi
        echo "all $((SECONDS - began))" >>"$trovel_setup_marks"
    ) >"$trovel_setup_output" 2>&1 &
    trovel_setup_background=$!
    local later=("${windows[@]}" "${wine[@]}" "${rest[@]}")
    echo "setup: ${later[*]} install in the background (its account:" \
         "build/log/setup-background.log)"
}

# Waits until the background install of setup_for --builds-first has installed a group: windows
# (what the Windows build needs), wine (and Wine) or all. Sets trovel_setup_seconds to the seconds
# the background took to get there. Where the install failed, shows its account and exits 1.
# Only the process that called setup_for waits for all; its children wait for the others.
#   setup_wait windows|wine|all
# shellcheck disable=SC2034 # the caller's
setup_wait() {
    trovel_setup_seconds=0
    [[ -n ${trovel_setup_background:-} ]] || return 0
    local group=$1 mark
    while ! mark=$(grep "^$group " "$trovel_setup_marks") &&
          kill -0 "$trovel_setup_background" 2>/dev/null; do
        sleep 0.2
    done
    # The mark is written before the background ends: read again once it has.
    mark=${mark:-$(grep "^$group " "$trovel_setup_marks")} || {
        wait "$trovel_setup_background" || true
        trovel_setup_background=""
        sed 's/^/    /' "$trovel_setup_output" >&2
        echo "$trovel_tool: FAILED: installing in the background (above)" >&2
        exit 1
    }
    trovel_setup_seconds=${mark#* }
    if [[ $group == all ]]; then
        wait "$trovel_setup_background" || true
        trovel_setup_background=""
        cat "$trovel_setup_output"
    fi
}

# Makes apt ready to install packages: enables the i386 architecture where one of them is an i386
# package and it is not enabled yet, and reads apt's lists where this run has not (or has, before
# the architecture was added). Sets setup_for's added_i386 and updated.
#   setup_lists PACKAGE...
setup_lists() {
    if [[ " $* " == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        echo "setup: enabling the i386 architecture for 32-bit Wine"
        "${as_root[@]}" dpkg --add-architecture i386
        added_i386=yes updated=no  # the lists read before know no i386 package
    fi
    if [[ $updated == no ]]; then
        "${as_root[@]}" apt-get update >>"$log" 2>&1 ||
            setup_failed "reading apt's package lists (apt-get update)" "$log" "$added_i386"
        updated=yes
    fi
}

# Installs packages in one apt run; where apt fails, says why (the package apt would remove to
# install them, and its log's end) and takes back an i386 architecture added for them.
#   setup_install LOG ADDED_I386 PACKAGE...
setup_install() {
    local log=$1 added_i386=$2
    shift 2
    # --no-remove: apt stops rather than remove a package to make room for these.
    if ! "${as_root[@]}" apt-get install -y --no-remove --no-install-recommends \
           -o Dpkg::Use-Pty=0 "$@" >>"$log" 2>&1; then
        local removed
        removed=$(sed -n '/^The following packages will be REMOVED:/,/^[^ ]/{/^ /p}' "$log" | xargs)
        [[ -z $removed ]] ||
            echo "setup: apt would remove $removed to install these; nothing was installed" >&2
        setup_failed "installing $*" "$log" "$added_i386"
    fi
    echo "setup: installed $*, with what they depend on (apt's list: build/log/setup.log;"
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
