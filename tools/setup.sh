#!/usr/bin/env bash
# usage: tools/setup.sh PURPOSE [PACKAGE...]
# Installs from Debian's packages what one purpose needs, and nothing that is already there. The
# game is a 32-bit program, and the route (tools/windows-route.sh) says which Wine runs it: host,
# Debian's 32-bit Wine (the i386 architecture is enabled for it); wow64, the 64-bit Wine alone,
# which runs 32-bit programs itself (no i386 packages); emulated, 32-bit Wine under QEMU, with the
# same sources built for 64-bit Windows and 64-bit Wine beside it.
#   PURPOSE   play: the Windows cross compiler, Wine with its own fonts, a Japanese font, CMake,
#               make, zip and unzip
#             test: play's, and GoogleTest, the host compiler, a virtual X display (xvfb,
#               xauth), xdotool, shellcheck, a PE file parser (python3-pefile) and the
#               reproducibility check (reprotest, diffoscope, disorderfs, faketime)
#             release: as test (a release runs every test)
#             bench, soak, screenshots, coverage: play's, GoogleTest, the host compiler, a virtual
#               X display and xdotool, and the tool's own extras (Google Benchmark, Xlib,
#               Four-in-a-row and dbus; ImageMagick; gcovr)
#   PACKAGE   more Debian packages to install with them
# environment:
#   TROVEL_X86_32  host, wow64 or emulated: the route; unset, the machine decides
# installs: those packages, with apt-get, through sudo when you are not root; the i386
#   architecture where 32-bit Wine is Debian's i386 package
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"

purpose=${1:-}
case $purpose in
    --help | -h) tool_usage 0 ;;
    play | test | release | bench | soak | screenshots | coverage) shift ;;
    "") usage_error "say what for" ;;
    *) usage_error "unknown purpose '$purpose'" ;;
esac
for package in "$@"; do
    [[ $package =~ ^[a-z0-9][a-z0-9+.-]*(:[a-z0-9]+)?$ ]] ||
        usage_error "'$package' is not a package name"
done

as_root=()
if [[ $(id -u) -ne 0 ]] && command -v sudo >/dev/null; then
    as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
updated=no
update_package_lists() {
    [[ $updated == no ]] || return 0
    "${as_root[@]}" apt-get update -qq ||
        die "apt-get update failed; check the network and the package sources"
    updated=yes
}
# Which Wine this system would install decides the route: apt must read its lists first, or a
# machine's stale lists could name an older Wine than the one it would then install.
if command -v apt-get >/dev/null && [[ -z ${TROVEL_X86_32:-} ]] &&
   [[ $(id -u) -eq 0 || ${#as_root[@]} -gt 0 ]] &&
   ! dpkg-query -W -f='${Status}' wine 2>/dev/null | grep -q "install ok installed"; then
    update_package_lists
fi
source tools/windows-route.sh

# Playing: build the game for Windows, and run it. Wine's own fonts come as a player's Wine has
# them (they are a Recommends of the wine package).
packages=(cmake make zip unzip fonts-ipafont-gothic wine fonts-wine)
case $trovel_route in
    host) packages+=(g++-mingw-w64-i686-posix wine32:i386) ;;
    wow64) packages+=(g++-mingw-w64-i686-posix) ;;
    emulated)
        packages+=(g++-mingw-w64-x86-64-posix wine64)
        # The tests run the 32-bit build with 32-bit Wine under the emulation.
        [[ $purpose == play ]] || packages+=(g++-mingw-w64-i686-posix wine32:i386)
        ;;
esac
if [[ $purpose != play ]]; then
    # The tests, and the tools that build them: the host compiler, GoogleTest's sources, a
    # private display and the mouse on it.
    packages+=(g++ googletest xvfb xauth xdotool)
fi
case $purpose in
    test | release) packages+=(shellcheck python3-pefile reprotest diffoscope disorderfs faketime) ;;
    bench) packages+=(libbenchmark-dev libx11-dev four-in-a-row dbus dbus-x11) ;;
    screenshots) packages+=(imagemagick) ;;
    coverage) packages+=(python3-pefile gcovr) ;;
esac
packages+=("$@")

command -v apt-get >/dev/null ||
    die "this needs apt-get (Debian; Ubuntu not tried). Install by hand: ${packages[*]}"
[[ $(id -u) -eq 0 || ${#as_root[@]} -gt 0 ]] ||
    die "not root and no sudo: cannot install packages; as root (su -c): apt-get install ${packages[*]}"

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

if [[ " ${missing[*]} " == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "setup: enabling the i386 architecture for 32-bit Wine"
    "${as_root[@]}" dpkg --add-architecture i386
    updated=no  # the lists read before know no i386 package
fi
echo "setup: installing ${missing[*]} (the Windows route here: $trovel_route)"
update_package_lists
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
    die "could not install ${missing[*]}"
echo "setup: done"
