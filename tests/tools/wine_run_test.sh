#!/usr/bin/env bash
# wine-run against a stand-in Wine (a loader and a server that are shell scripts) and a stand-in
# build folder: a Windows version's name, or a prefix copy's, that is not a plain word is refused,
# naming the variable, and deletes nothing anywhere; a wineboot that fails stops the run with its
# own words and the step's name; a plain name gets its prefix, a copy of the booted default one
# (a version's with the version set, a copy's without); an unbooted prefix in the way is removed
# only where wine-run's stamp says it made it.
#   tests/tools/wine_run_test.sh PROJECT_FOLDER
set -uo pipefail
project=$(cd "${1:?usage: wine_run_test.sh PROJECT_FOLDER}" && pwd)

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
build=$work/tree/build
mkdir -p "$build" "$work/wine"
sed -e "s|@PROJECT_SOURCE_DIR@|$project|g" -e "s|@CMAKE_BINARY_DIR@|$build|g" \
    -e 's|@TROVEL_PE_MACHINE@|014c|g' "$project/cmake/wine-run.sh.in" >"$build/wine-run"
chmod +x "$build/wine-run"
# The stand-in loader: wineboot makes the prefix, or fails as WINE_RUN_TEST_BOOT says.
cat >"$work/wine/wine" <<'EOF'
#!/bin/sh
[ -z "${WINE_RUN_TEST_CALLS:-}" ] || echo "$* $WINEPREFIX" >>"$WINE_RUN_TEST_CALLS"
case $1 in
    wineboot)
        if [ -n "${WINE_RUN_TEST_BOOT:-}" ]; then
            echo "$WINE_RUN_TEST_BOOT" >&2
            exit 1
        fi
        mkdir -p "$WINEPREFIX/drive_c" ;;
esac
exit 0
EOF
cat >"$work/wine/wineserver" <<'EOF'
#!/bin/sh
[ -z "${WINE_RUN_TEST_CALLS:-}" ] || echo "wineserver $* $WINEPREFIX" >>"$WINE_RUN_TEST_CALLS"
exit 0
EOF
chmod +x "$work/wine/wine" "$work/wine/wineserver"
# Files beside the build folder and above it, which nothing may touch.
echo keep >"$work/keep"
echo keep >"$work/tree/keep"
export TROVEL_X86_32=host TROVEL_WINE32=$work/wine/wine DISPLAY=:0

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
everything() { (cd "$work" && find . | sort); }

# The default prefix, booted as the tests' first program boots it.
"$build/wine-run" --prepare >"$work/output" 2>&1 || fail "the default prefix: $(cat "$work/output")"
[[ -f $build/wineprefix-win32-no-managed/.booted ]] || fail "the default prefix was not booted"

# A name that is not a plain word: refused, the variable named, nothing changed anywhere.
#   refused VARIABLE NAME WHAT_IT_TAKES
refused() {
    local variable=$1 name=$2 before status
    before=$(everything)
    env "$variable=$name" "$build/wine-run" --prepare >"$work/output" 2>&1
    status=$?
    [[ $status -eq 1 ]] || fail "$variable=$name: exit $status, not 1"
    [[ $(cat "$work/output") == "wine-run: $variable is '$name'; it takes $3" ]] ||
        fail "$variable=$name says '$(cat "$work/output")'"
    [[ $(everything) == "$before" ]] ||
        fail "$variable=$name changed files: $(diff <(echo "$before") <(everything) | tr '\n' ' ')"
}
for name in x/../.. x/../../../keep .. ../../.. 'win 10' Win10; do
    refused TROVEL_WINDOWS_VERSION "$name" \
        "a name of Wine's winecfg -v, such as win10 (lower-case letters and digits)"
done
for name in x/../.. ../../.. 'shard 1' Shard1; do
    refused TROVEL_PREFIX_COPY "$name" "a name of lower-case letters and digits"
done
[[ -f $work/keep && -f $work/tree/keep ]] || fail "files outside the build folder were deleted"

# A copy: the default prefix's files, its own server's, and no winecfg.
echo default >"$build/wineprefix-win32-no-managed/drive_c/made-by-the-default-boot"
WINE_RUN_TEST_CALLS=$work/calls TROVEL_PREFIX_COPY=shard2 "$build/wine-run" --prepare \
    >"$work/output" 2>&1 || fail "TROVEL_PREFIX_COPY=shard2: $(cat "$work/output")"
copy=$build/wineprefix-win32-no-managed-copy-shard2
[[ $(cat "$copy/drive_c/made-by-the-default-boot" 2>/dev/null) == default && -f $copy/.booted ]] ||
    fail "TROVEL_PREFIX_COPY=shard2 made no copy of the default prefix"
[[ $(cat "$work/calls" 2>/dev/null) == "wineserver -w $copy" ]] ||
    fail "TROVEL_PREFIX_COPY=shard2: Wine's calls were '$(cat "$work/calls" 2>/dev/null)', not the" \
         "copy's server's end alone"
# The default prefix made again after the copy (another font, say): the next run makes the copy
# again from it, its server stopped first; a copy newer than the default prefix is kept as it is.
echo again >"$build/wineprefix-win32-no-managed/drive_c/made-by-the-default-boot"
touch -d '+1 minute' "$build/wineprefix-win32-no-managed/.booted"
: >"$work/calls"
WINE_RUN_TEST_CALLS=$work/calls TROVEL_PREFIX_COPY=shard2 "$build/wine-run" --prepare \
    >"$work/output" 2>&1 || fail "a copy older than the default prefix: $(cat "$work/output")"
[[ $(cat "$copy/drive_c/made-by-the-default-boot" 2>/dev/null) == again && -f $copy/.booted ]] ||
    fail "a copy older than the default prefix was not made again from it"
[[ $(head -n 1 "$work/calls") == "wineserver -k $copy" ]] ||
    fail "a copy made again: its server was not stopped first: $(cat "$work/calls")"
echo mine >"$copy/drive_c/made-by-the-default-boot"
touch -d '+2 minutes' "$copy/.booted"
TROVEL_PREFIX_COPY=shard2 "$build/wine-run" --prepare >"$work/output" 2>&1 ||
    fail "a copy newer than the default prefix: $(cat "$work/output")"
[[ $(cat "$copy/drive_c/made-by-the-default-boot") == mine ]] ||
    fail "a copy newer than the default prefix was made again"

TROVEL_WINDOWS_VERSION=win2k "$build/wine-run" --prepare >"$work/output" 2>&1 ||
    fail "TROVEL_WINDOWS_VERSION=win2k: $(cat "$work/output")"
[[ -d $build/wineprefix-win32-no-managed-win2k/drive_c &&
   -f $build/wineprefix-win32-no-managed-win2k/.booted ]] ||
    fail "TROVEL_WINDOWS_VERSION=win2k made no copy of the default prefix"

# A prefix left unbooted where wine-run would copy one: made anew where wine-run made it (an
# interrupted copy), left as it is, with a file in it, where it did not.
version_prefix=$build/wineprefix-win32-no-managed-winxp
mkdir "$version_prefix"
echo keep >"$version_prefix/keep"
TROVEL_WINDOWS_VERSION=winxp "$build/wine-run" --prepare >"$work/output" 2>&1
status=$?
expected="wine-run: will not remove $version_prefix: wine-run did not make it (no .made-by-wine-run in it); move it away or remove it yourself"
[[ $status -eq 1 && $(cat "$work/output") == "$expected" ]] ||
    fail "a prefix wine-run did not make: exit $status, '$(cat "$work/output")'"
[[ $(cat "$version_prefix/keep" 2>/dev/null) == keep ]] ||
    fail "a prefix wine-run did not make lost the file in it"
: >"$version_prefix/.made-by-wine-run"
TROVEL_WINDOWS_VERSION=winxp "$build/wine-run" --prepare >"$work/output" 2>&1 ||
    fail "an interrupted copy: $(cat "$work/output")"
[[ ! -e $version_prefix/keep && -d $version_prefix/drive_c && -f $version_prefix/.booted ]] ||
    fail "an interrupted copy was not made anew from the default prefix"

# A new prefix whose wineboot fails: its words, after the step's name and the log's place.
WINE_RUN_TEST_BOOT="wineboot: could not load kernel32.dll, status c0000135" TROVEL_WINE_MANAGED=yes \
    "$build/wine-run" --prepare >"$work/output" 2>&1
status=$?
[[ $status -eq 1 ]] || fail "a failed wineboot: exit $status, not 1"
expected="wine-run: FAILED: making the prefix $build/wineprefix-win32-yes-managed (wineboot -i); the end of its log ($build/wineprefix-win32-yes-managed.log):
    wineboot: could not load kernel32.dll, status c0000135"
[[ $(cat "$work/output") == "$expected" ]] || fail "a failed wineboot says '$(cat "$work/output")'"
[[ ! -e $build/wineprefix-win32-yes-managed/.booted ]] || fail "a failed prefix is marked booted"

echo "$failures failures"
[[ $failures -eq 0 ]]
