#!/usr/bin/env bash
# Installs from Debian's or Ubuntu's packages what one purpose needs, and nothing that is already
# there (apt-get, through sudo when you are not root):
#   play         the Windows cross compiler, Wine, a Japanese font, CMake, zip
#   test         play's, and GoogleTest, the host compiler, a virtual X display, xdotool and the
#                reproducibility check (reprotest, diffoscope, disorderfs, faketime)
#   release      as test (a release runs every test)
#   bench, soak, screenshots, coverage
#                play's, GoogleTest, the host compiler and a virtual X display, and the tool's own
#                extras (Google Benchmark, Xlib, Four-in-a-row and dbus; ImageMagick; gcovr)
# The game is a 32-bit program: 32-bit Wine runs it, natively where this machine executes 32-bit
# x86 code; where it does not, the same sources built for 64-bit Windows run under 64-bit Wine,
# and the tests run 32-bit Wine under emulation (tools/windows-route.sh).
#   tools/setup.sh PURPOSE [PACKAGE...]
set -euo pipefail
source "$(dirname "$0")/common.sh"

purpose=${1:-}
case $purpose in
    --help | -h) tool_usage 0 ;;
    play | test | release | bench | soak | screenshots | coverage) shift ;;
    "") echo "setup.sh: say what for" >&2; tool_usage 2 ;;
    *) echo "setup.sh: unknown purpose '$purpose'" >&2; tool_usage 2 ;;
esac
source tools/windows-route.sh

# Playing: build the game for Windows, and run it; the 32-bit build on the host route.
packages=(cmake make zip unzip fonts-ipafont-gothic wine)
if [[ $trovel_route == host || $purpose != play ]]; then
    packages+=(g++-mingw-w64-i686-posix wine32:i386)
fi
if [[ $trovel_route == emulated ]]; then
    packages+=(g++-mingw-w64-x86-64-posix wine64)
fi
if [[ $purpose != play ]]; then
    # The tests, and the tools that build them: the host compiler, GoogleTest's sources and a
    # private display.
    packages+=(g++ googletest xvfb xauth xdotool)
fi
case $purpose in
    test | release) packages+=(reprotest diffoscope disorderfs faketime) ;;
    bench) packages+=(libbenchmark-dev libx11-dev four-in-a-row dbus dbus-x11) ;;
    screenshots) packages+=(imagemagick) ;;
    coverage) packages+=(gcovr) ;;
esac
packages+=("$@")

if ! command -v apt-get >/dev/null; then
    echo "setup: this needs apt-get (Debian or Ubuntu). Install by hand: ${packages[*]}" >&2
    exit 1
fi
as_root=()
if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null; then
        echo "setup: not root and no sudo: cannot install packages" >&2
        exit 1
    fi
    as_root=(sudo)
fi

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
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -qq; then
    echo "setup: apt-get update failed; check the network and the package sources" >&2
    exit 1
fi
if ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
    echo "setup: could not install ${missing[*]}" >&2
    exit 1
fi
echo "setup: done"
