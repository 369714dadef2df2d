#!/usr/bin/env bash
# Checks the release zip the build made, which tools/release.sh ships: ASCII file
# names, the tested trovel.exe byte for byte, the readme and licence in UTF-16LE after a byte order
# mark (which Notepad reads whatever the system's code page) with CRLF line ends, an executable of the right kind (cmake/check-executable.cmake, both reading the PE file
# with tests/release/pe_facts.py) with the version
# resource of this version and imports the readme's Windows versions rest on, and no more than
# three times the size of a minimal Win32 window program of the same toolchain and flags. The
# copyright line is the game's own, from the header the game and the build take it from.
#   check_release.sh ZIP TESTED_EXE VERSION IMPORT_LIST MINIMAL_EXE COPYRIGHT_HEADER
set -euo pipefail
if [[ $# -ne 6 ]]; then
    echo "usage: check_release.sh ZIP TESTED_EXE VERSION IMPORT_LIST MINIMAL_EXE COPYRIGHT_HEADER" >&2
    exit 2
fi
zip=$1 tested=$2 version=$3 import_list=$4 minimal=$5 copyright_header=$6
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
copyright=$(sed -n 's/^#define TROVEL_COPYRIGHT_NOTICE "\(.*\)".*$/\1/p' "$copyright_header")
[[ -n $copyright ]] || { echo "FAILED: no TROVEL_COPYRIGHT_NOTICE in $copyright_header"; exit 1; }

[[ -f $zip ]] || { echo "FAILED: no $zip made"; exit 1; }
[[ $(basename "$zip") == "trovel-$version-win32.zip" ]] || fail "the zip is called $(basename "$zip")"

folder=trovel-$version-win32
expected=$(printf '%s\n' "$folder/" "$folder/LICENSE.txt" "$folder/readme.txt" "$folder/trovel.exe" | sort)
names=$(unzip -Z1 "$zip" | sort)
names_without_folder=$(grep -v '/$' <<<"$names" || true)
if [[ $names != "$expected" && $names_without_folder != "$(grep -v '/$' <<<"$expected")" ]]; then
    fail "the zip holds '$(tr '\n' ' ' <<<"$names")', expected '$(tr '\n' ' ' <<<"$expected")'"
fi
if LC_ALL=C grep -q '[^ -~]' <<<"$names"; then
    fail "file names in the zip are not all ASCII"
fi

unzip -q "$zip" -d "$work/unpacked"
shipped=$work/unpacked/$folder
if ! cmp "$shipped/trovel.exe" "$tested"; then
    fail "the zipped trovel.exe is not the tested $tested"
fi

for text in readme.txt LICENSE.txt; do
    if [[ $(head -c2 "$shipped/$text" | od -An -tx1 | tr -d ' ') != fffe ]]; then
        fail "$text does not start with UTF-16LE's byte order mark (FF FE)"
        continue
    fi
    if ! tail -c +3 "$shipped/$text" | iconv -f UTF-16LE -t UTF-8 >"$work/$text.utf-8" 2>/dev/null; then
        fail "$text is not UTF-16LE after its byte order mark"
        continue
    fi
    decoded=$work/$text.utf-8
    lines=$(wc -l <"$decoded")
    crlf_lines=$(LC_ALL=C grep -c $'\r$' "$decoded" || true)
    if [[ $lines -eq 0 || $crlf_lines -ne $lines || -n $(tail -c1 "$decoded" | tr -d '\n') ]]; then
        fail "$text has a line that does not end in CRLF"
    fi
    if ! grep -qF "$copyright" "$decoded"; then
        fail "$text does not carry the game's copyright line, $copyright"
    fi
done
grep -qsF "MIT License" "$work/LICENSE.txt.utf-8" || fail "LICENSE.txt is not the MIT licence"
grep -qsF "【バージョン】  $version" "$work/readme.txt.utf-8" || fail "readme.txt does not name version $version"

# What the PE file itself says, read by a parser made for PE files, not from a tool's print layout.
if ! "$here/pe_facts.py" "$shipped/trovel.exe" >"$work/facts"; then
    echo "FAILED: the zipped trovel.exe cannot be read as a PE file"
    exit 1
fi
fact() { sed -n "s/^$1 //p" "$work/facts"; }
cmake -DPE_FACTS="$here/pe_facts.py" -DPROGRAM="$shipped/trovel.exe" -DARCH=i686 \
    -P "$here/../../cmake/check-executable.cmake" || fail "the zipped trovel.exe is not the right kind"
[[ $(fact 'version FileVersion') == "$version" ]] ||
    fail "the version resource's FileVersion is '$(fact 'version FileVersion')', not $version"
[[ $(fact 'version fixed') == "$version.0" ]] ||
    fail "the version resource's fixed file version is '$(fact 'version fixed')', not $version.0"

# The readme's list of Windows versions rests on these imports: a new one needs a new look.
fact import | sort >"$work/imports"
sort "$import_list" >"$work/known-imports"
unknown=$(comm -23 "$work/imports" "$work/known-imports")
[[ -s $work/imports ]] || fail "no imported functions found in the zipped trovel.exe"
[[ -z $unknown ]] ||
    fail "trovel.exe imports functions the readme's Windows versions were not checked against:" \
         "$(tr '\n' ' ' <<<"$unknown")"
echo "imports: $(wc -l <"$work/imports") functions of $(cut -d' ' -f1 "$work/imports" | sort -u | tr '\n' ' ')"

# How the program compares with a minimal window program of the same toolchain is a benchmark
# figure (docs/performance.md), and a newer compiler moves it. The bound here only catches an
# accident: the C++ runtime linked in statically, or debug information left in, each adds far more
# than the minimal program's own size.
game_size=$(stat -c %s "$shipped/trovel.exe")
minimal_size=$(stat -c %s "$minimal")
ratio=$(awk -v a="$game_size" -v b="$minimal_size" 'BEGIN { printf "%.2f", a / b }')
echo "size: trovel.exe $game_size bytes, minimal window program $minimal_size bytes: ${ratio}x"
if ((game_size > 3 * minimal_size)); then
    fail "trovel.exe is more than 3 times the size of the minimal window program:" \
         "a static runtime or debug information?"
fi

if ((failures > 0)); then
    exit 1
fi
echo "$(basename "$zip"): $(tr '\n' ' ' <<<"$names_without_folder")- the tested trovel.exe, UTF-16LE texts"
