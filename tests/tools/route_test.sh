#!/usr/bin/env bash
# Which Wine runs the game, decided by tools/windows-route.sh, against Wine's files as each Debian
# lays them out, made as empty stand-ins under a folder of the test's (TROVEL_WINE_ROOT), with the
# installed Wine's version given by a stand-in dpkg-query and apt's candidate by a stand-in
# apt-cache: the route, and for a 32-bit program the loader and the kind of prefix, or where no Wine
# fits, what it says.
#   tests/tools/route_test.sh TOOLS_FOLDER
set -uo pipefail
tools=$(cd "${1:?usage: route_test.sh TOOLS_FOLDER}" && pwd)

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/no-binfmt" "$work/qemu-binfmt"
# apt's words in the caller's language, as apt prints them: Japanese says 候補 for Candidate.
# A candidate of apt-fails: apt cannot read its lists, and says so.
cat >"$work/bin/apt-cache" <<'EOF'
#!/bin/sh
if [ "$ROUTE_TEST_CANDIDATE" = apt-fails ]; then
    echo "E: Could not open file /var/lib/apt/lists/standin_Packages - open (13: Permission denied)" >&2
    exit 100
fi
case ${LC_ALL:-${LC_MESSAGES:-${LANG:-}}} in
    ja*) candidate='候補' ;;
    *) candidate=Candidate ;;
esac
printf 'wine:\n  Installed: (none)\n  %s: %s\n' "$candidate" "${ROUTE_TEST_CANDIDATE:-(none)}"
EOF
# Wine installed at ROUTE_TEST_INSTALLED, or not at all.
cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/sh
[ -n "$ROUTE_TEST_INSTALLED" ] || exit 1
case $2 in
    *Status*) printf 'install ok installed' ;;
    *Version*) printf '%s' "$ROUTE_TEST_INSTALLED" ;;
esac
EOF
cat >"$work/bin/dpkg" <<'EOF'
#!/bin/sh
[ "$1" = --print-architecture ] && { echo amd64; exit 0; }
exec /usr/bin/dpkg "$@"
EOF
chmod +x "$work/bin/apt-cache" "$work/bin/dpkg-query" "$work/bin/dpkg"
# binfmt_misc as the kernel shows it: none registered, or QEMU for 32-bit x86 programs.
echo enabled >"$work/no-binfmt/status"
echo enabled >"$work/qemu-binfmt/status"
printf '%s\n' enabled 'interpreter /usr/libexec/qemu-binfmt/i386-binfmt-P' 'flags: PF' 'offset 0' \
    'magic 7f454c4601010100000000000000000002000300' \
    'mask fffffffffffefefcfffffffffffffffffeffffff' >"$work/qemu-binfmt/qemu-i386"
native_32_bit=yes
TROVEL_BINFMT_MISC=$work/no-binfmt "$tools/can-run-x86-32.sh" || native_32_bit=no

# Wine's files by package, as Debian installs them.
files_of() {
    case $1 in
        wine32-old) echo usr/lib/wine/wine usr/lib/wine/wineserver32 usr/lib/wine/wineserver \
                         usr/lib/i386-linux-gnu/wine/i386-windows/ntdll.dll ;;
        wine64-old) echo usr/lib/wine/wine64 usr/lib/wine/wineserver64 \
                         usr/lib/x86_64-linux-gnu/wine/x86_64-windows/ntdll.dll \
                         usr/lib/x86_64-linux-gnu/wine/i386-windows/opengl32.dll ;;
        wine64-wow64) echo usr/lib/x86_64-linux-gnu/wine/wine \
                           usr/lib/x86_64-linux-gnu/wine/wineserver \
                           usr/lib/x86_64-linux-gnu/wine/x86_64-windows/ntdll.dll \
                           usr/lib/x86_64-linux-gnu/wine/i386-windows/ntdll.dll ;;
        wine32-multiarch) echo usr/lib/i386-linux-gnu/wine/wine \
                               usr/lib/i386-linux-gnu/wine/wineserver \
                               usr/lib/i386-linux-gnu/wine/i386-windows/ntdll.dll ;;
        stale-wine64) echo usr/lib/wine/wine64 usr/lib/wine/wineserver64 ;;
    esac
}

failures=0 rows=0
# The caller's language (LANG) in the rows that follow: C, or one apt translates.
language=C
# row NAME "PACKAGES" CANDIDATE BINFMT CHOICE EXPECTED
#   Wine's packages installed (their version the candidate's), or none
#   EXPECTED: "ROUTE LOADER WINEARCH", or "ROUTE error: TEXT"
row() {
    local name=$1 packages=$2 candidate=$3 binfmt=$4 choice=$5 expected=$6
    if [[ $expected == host* && $binfmt == no-binfmt && $native_32_bit == no ]]; then
        echo "skipped: $name (this machine does not execute 32-bit code)"
        return
    fi
    local tree=$work/tree-$rows package file
    mkdir -p "$tree"
    for package in $packages; do
        for file in $(files_of "$package"); do
            mkdir -p "$tree/$(dirname "$file")"
            case $file in
                *.dll) : >"$tree/$file" ;;
                *) printf '#!/bin/sh\n' >"$tree/$file"; chmod +x "$tree/$file" ;;
            esac
        done
    done
    local output answer installed=""
    [[ -z $packages ]] || installed=$candidate
    output=$(cd "$work" && env -u LC_ALL -u LC_MESSAGES LANG=$language PATH=$work/bin:$PATH \
             TROVEL_WINE_ROOT=$tree \
             ROUTE_TEST_CANDIDATE=$candidate \
             ROUTE_TEST_INSTALLED=$installed TROVEL_BINFMT_MISC=$work/$binfmt TROVEL_X86_32=$choice \
             bash -c '
                 source "$1/common.sh" --here
                 source "$1/windows-route.sh"
                 decide_route
                 echo "route $trovel_route"
                 trovel_wine_for 014c
                 echo "wine ${trovel_loader#"$TROVEL_WINE_ROOT"} $trovel_wine_arch"' wine-run "$tools" 2>&1)
    answer=$(sed -n 's/^route //p' <<<"$output")
    if grep -q '^wine ' <<<"$output"; then
        answer+=" $(sed -n 's/^wine //p' <<<"$output")"
    else
        answer+=" error: $(grep -v '^route ' <<<"$output")"
        answer=${answer//"$tree"/}
    fi
    if [[ $answer != "$expected" ]]; then
        echo "FAILED: $name: got '$answer', expected '$expected'"
        failures=$((failures + 1))
    fi
    rows=$((rows + 1))
}

looked64="/usr/lib/x86_64-linux-gnu/wine/wine /usr/lib/wine/wine64"
looked32="/usr/lib/i386-linux-gnu/wine/wine /usr/lib/wine/wine"
row "Debian 12" "wine32-old" 8.0~repack-4 no-binfmt "" \
    "host /usr/lib/wine/wine win32"
row "Debian 12 with wine64 (an i386-windows folder without ntdll)" "wine32-old wine64-old" \
    8.0~repack-4 no-binfmt "" "host /usr/lib/wine/wine win32"
row "Debian 13" "wine32-old wine64-old" 10.0~repack-6 no-binfmt "" \
    "host /usr/lib/wine/wine win32"
row "Debian unstable" "wine64-wow64" 10.0~repack-12 no-binfmt "" \
    "wow64 /usr/lib/x86_64-linux-gnu/wine/wine win64"
row "Debian unstable with wine32:i386" "wine64-wow64 wine32-multiarch" 10.0~repack-12 no-binfmt "" \
    "wow64 /usr/lib/x86_64-linux-gnu/wine/wine win64"
row "Debian unstable with wine32:i386, host chosen" "wine64-wow64 wine32-multiarch" 10.0~repack-12 \
    no-binfmt host "host /usr/lib/i386-linux-gnu/wine/wine win32"
row "Debian unstable with a stale /usr/lib/wine/wine64" "wine64-wow64 stale-wine64" 10.0~repack-12 \
    no-binfmt "" "wow64 /usr/lib/x86_64-linux-gnu/wine/wine win64"
row "nothing installed, apt would install 10.0~repack-12" "" 10.0~repack-12 no-binfmt "" \
    "wow64 error: wine-run: no 64-bit Wine here runs 32-bit programs (looked for $looked64 with i386-windows/ntdll.dll beside it); run tools/setup.sh test, or TROVEL_X86_32=host runs them with 32-bit Wine"
# A maintainer's Japanese desktop: apt says 候補, and the route is the same.
language=ja_JP.UTF-8
row "nothing installed, apt would install 10.0~repack-12, in Japanese" "" 10.0~repack-12 \
    no-binfmt "" \
    "wow64 error: wine-run: no 64-bit Wine here runs 32-bit programs (looked for $looked64 with i386-windows/ntdll.dll beside it); run tools/setup.sh test, or TROVEL_X86_32=host runs them with 32-bit Wine"
language=C
row "nothing installed, apt would install a backport of 10.0~repack-12" "" \
    10.0~repack-12~bpo13+1 no-binfmt "" \
    "wow64 error: wine-run: no 64-bit Wine here runs 32-bit programs (looked for $looked64 with i386-windows/ntdll.dll beside it); run tools/setup.sh test, or TROVEL_X86_32=host runs them with 32-bit Wine"
row "nothing installed, apt would install 10.0~repack-11" "" 10.0~repack-11 no-binfmt "" \
    "host error: wine-run: no Wine loader for win32 programs: looked for $looked32; run tools/setup.sh test"
row "nothing installed, apt knows no Wine" "" "(none)" no-binfmt "" \
    "host error: wine-run: no Wine loader for win32 programs: looked for $looked32; run tools/setup.sh test"
row "Debian 12, QEMU registered machine-wide for 32-bit programs" "wine32-old" 8.0~repack-4 \
    qemu-binfmt "" "emulated /usr/lib/wine/wine win32"
# apt's own words where it cannot say which Wine it would install, and no route guessed.
row "nothing installed, apt cannot read its lists" "" apt-fails no-binfmt "" \
    " error: wine-run: apt-cache policy wine failed, and the route follows from the Wine that apt would install; its words: E: Could not open file /var/lib/apt/lists/standin_Packages - open (13: Permission denied)"
# A choice the tools do not know is named as the variable at fault, and nothing else is printed.
row "TROVEL_X86_32 misspelt" "wine32-old" 8.0~repack-4 no-binfmt x86 \
    " error: wine-run: TROVEL_X86_32 is 'x86'; it takes host, wow64, emulated or auto"
echo "$rows rows, $failures failures"
[[ $failures -eq 0 ]]
