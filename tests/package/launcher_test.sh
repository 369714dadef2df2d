#!/usr/bin/env bash
# The package's launcher against a stand-in Wine that writes down every call, with the variables
# that matter to it: the first start makes the prefix in the player's data folder (XDG_DATA_HOME,
# else ~/.local/share: a relative one is ignored), links IPAGothic, then starts the game, every
# call in the game's prefix with the Japanese code page and without Wine's menu entries, whatever
# the player's WINEPREFIX and WINEARCH say; a later start only starts the game; the game's exit
# value is the launcher's. Without Wine, with a wineboot or reg that fails, or with a data folder
# it cannot write to, it says what is wrong, exits 1 and starts nothing, and a failed first start
# is made again by the next one; a prefix half-made by a start that was ended is removed, its Wine
# processes ended, and made anew.
#   tests/package/launcher_test.sh LAUNCHER
set -uo pipefail
launcher=$(realpath "${1:?usage: launcher_test.sh LAUNCHER}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/no-wine" "$work/home"
# The stand-in: one line a call, each argument in brackets (wineserver's with its name first); a
# program named in LAUNCHER_TEST_FAIL fails with Wine's words, the game exits with
# LAUNCHER_TEST_GAME_EXIT.
# (A POSIX shell, as Debian's wine is: bash would warn of the Japanese locale it lacks.)
cat >"$work/bin/wine" <<'STANDIN'
#!/bin/sh
{
    printf 'WINEPREFIX=%s WINEDLLOVERRIDES=%s LC_ALL=%s WINEARCH=%s |' "${WINEPREFIX:-}" \
        "${WINEDLLOVERRIDES:-}" "${LC_ALL:-}" "${WINEARCH:-}"
    [ "${0##*/}" = wine ] || printf ' [%s]' "${0##*/}"
    printf ' [%s]' "$@"
    echo
} >>"$LAUNCHER_TEST_CALLS"
if [ "$1" = "${LAUNCHER_TEST_FAIL:-}" ]; then
    echo "wine: could not load kernel32.dll, status c0000135" >&2
    exit 1
fi
case $1 in
    wineboot) mkdir -p "$WINEPREFIX/drive_c" ;;
    *.exe) exit "${LAUNCHER_TEST_GAME_EXIT:-0}" ;;
esac
STANDIN
chmod +x "$work/bin/wine"
# A desktop's message window: its arguments, one a line.
printf '#!/bin/sh\nprintf "%%s\\n" "$0" "$@" >>"%s"\n' "$work/dialog" >"$work/bin/zenity"
chmod +x "$work/bin/zenity"
ln -s wine "$work/bin/wineserver"
# What the launcher needs besides Wine, for the runs without it.
for command in bash env mkdir sed tail touch; do
    ln -s "$(command -v "$command")" "$work/no-wine/$command"
done
touch "$work/a-file"

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# Runs the launcher in a clean environment (NAME=value words first), in the test's folder; sets
# status, output (both streams) and calls.
launch() {
    : >"$work/calls"
    output=$(cd "$work" && env -i HOME="$work/home" PATH="$work/bin:/usr/bin:/bin" \
             LAUNCHER_TEST_CALLS="$work/calls" "$@" "$launcher" 2>&1)
    status=$?
    calls=$(cat "$work/calls")
}
boot_overrides='winemenubuilder.exe=d;mscoree,mshtml='
# The four calls of a first start, and the one of every start, in a prefix.
first_start() {
    printf '%s\n' \
        "WINEPREFIX=$1 WINEDLLOVERRIDES=$boot_overrides LC_ALL=ja_JP.UTF-8 WINEARCH= | [wineboot] [--init]" \
        "WINEPREFIX=$1 WINEDLLOVERRIDES=winemenubuilder.exe=d LC_ALL=ja_JP.UTF-8 WINEARCH= | [reg] [add] [HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink] [/v] [Microsoft Sans Serif] [/t] [REG_MULTI_SZ] [/d] [ipag.ttf,IPAGothic] [/f]" \
        "WINEPREFIX=$1 WINEDLLOVERRIDES=winemenubuilder.exe=d LC_ALL= WINEARCH= | [wineserver] [-w]"
    game_start "$1"
}
# What a start does first with a prefix that has no mark: ends Wine's processes in it.
prefix_ended() {
    echo "WINEPREFIX=$1 WINEDLLOVERRIDES=winemenubuilder.exe=d LC_ALL= WINEARCH= | [wineserver] [-k]"
}
game_start() {
    echo "WINEPREFIX=$1 WINEDLLOVERRIDES=winemenubuilder.exe=d LC_ALL=ja_JP.UTF-8 WINEARCH= | [/usr/share/games/trovel/trovel.exe]"
}
# expect CASE STATUS CALLS OUTPUT
expect() {
    [[ $status -eq $2 ]] || fail "$1: exit $status, not $2 ($output)"
    [[ $calls == "$3" ]] || fail "$1: Wine was called as"$'\n'"$calls"$'\n'"not as"$'\n'"$3"
    [[ $output == "$4" ]] || fail "$1: said '$output', not '$4'"
}

# Where the prefix goes, and what a first and a later start call.
data=$work/data
prefix=$data/trovel/prefix
making="trovel: making the game's Wine prefix in $prefix (once; this takes a minute)"
launch XDG_DATA_HOME="$data" WINEPREFIX="$work/elsewhere" WINEARCH=win64 LAUNCHER_TEST_GAME_EXIT=7
expect "first start" 7 "$(first_start "$prefix")" "$making"
launch XDG_DATA_HOME="$data" LAUNCHER_TEST_GAME_EXIT=0
expect "second start" 0 "$(game_start "$prefix")" ""
[[ ! -e $work/elsewhere ]] || fail "the player's WINEPREFIX was made"
for unused in "" relative/data; do
    launch ${unused:+XDG_DATA_HOME="$unused"}
    home_prefix=$work/home/.local/share/trovel/prefix
    expect "XDG_DATA_HOME='$unused'" 0 "$(first_start "$home_prefix")" \
        "trovel: making the game's Wine prefix in $home_prefix (once; this takes a minute)"
    rm -rf "$work/home/.local"
done

# What goes wrong, said; a failed first start is made again by the next.
launch XDG_DATA_HOME="$data" PATH="$work/no-wine"
expect "no Wine" 1 "" "trovel: Wine is missing (no wine command): 'sudo apt install trovel' installs the game again with the Wine it needs"
for step in wineboot reg; do
    rm -rf "$data"
    launch XDG_DATA_HOME="$data" LAUNCHER_TEST_FAIL="$step"
    expected_calls=$(first_start "$prefix" | head -n "$([[ $step == wineboot ]] && echo 1 || echo 2)")
    expect "a failing $step" 1 "$expected_calls" "$making
trovel: cannot make the game's Wine prefix in $prefix; Wine said (the whole log: $data/trovel/prefix.log):
    wine: could not load kernel32.dll, status c0000135"
    # The failing wineboot made no prefix (Wine's would leave a half-made one, as below); reg's
    # is half-made, and made anew.
    launch XDG_DATA_HOME="$data"
    expect "the start after a failing $step" 0 \
        "$([[ $step == wineboot ]] || prefix_ended "$prefix"; first_start "$prefix")" "$making"
done
# Wine's own files of a first start that was ended: no mark, and Wine would take them as made.
rm -rf "$data"
mkdir -p "$prefix/drive_c/windows"
touch "$prefix/drive_c/windows/half-made"
launch XDG_DATA_HOME="$data"
expect "a half-made prefix" 0 "$(prefix_ended "$prefix"; first_start "$prefix")" "$making"
[[ ! -e $prefix/drive_c/windows/half-made ]] || fail "the half-made prefix was not made anew"
launch XDG_DATA_HOME="$work/a-file"
expect "a data folder under a file" 1 "" \
    "trovel: cannot make the game's Wine prefix: cannot write to $work/a-file/trovel"
[[ ! -e $work/dialog ]] || fail "a message window without a display: $(cat "$work/dialog")"
# From a menu (standard error no terminal) on a display, the message shows in a window too.
launch XDG_DATA_HOME="$work/a-file" DISPLAY=:9
expect "a data folder under a file, from a menu" 1 "" \
    "trovel: cannot make the game's Wine prefix: cannot write to $work/a-file/trovel"
[[ $(cat "$work/dialog" 2>/dev/null) == "$work/bin/zenity
--error
--no-markup
--title=Trovel
--text=trovel: cannot make the game's Wine prefix: cannot write to $work/a-file/trovel" ]] ||
    fail "from a menu, the message window showed: '$(cat "$work/dialog" 2>/dev/null)'"
launch XDG_DATA_HOME="$data" HOME=
expect "no HOME" 0 "$(game_start "$prefix")" ""
for home in "" relative/home; do
    launch HOME="$home" XDG_DATA_HOME=relative/data
    expect "HOME='$home' and a relative XDG_DATA_HOME" 1 "" \
        "trovel: no place for the game's Wine prefix: HOME is '$home' and XDG_DATA_HOME 'relative/data', neither an absolute path"
    [[ ! -e $work/relative ]] || fail "HOME='$home': a prefix made under the start's folder"
done

# Its one argument is --help; anything else is refused before Wine is called.
: >"$work/calls"
output=$(cd "$work" && env -i PATH="$work/bin:/usr/bin:/bin" LAUNCHER_TEST_CALLS="$work/calls" \
         "$launcher" --fullscreen 2>&1)
status=$?
[[ $status -eq 2 && $output == "trovel: unknown argument '--fullscreen'; trovel takes none" &&
   ! -s $work/calls ]] || fail "an unknown argument: exit $status, '$output', calls: $(cat "$work/calls")"
[[ $("$launcher" --help) == "usage: trovel"* ]] || fail "--help does not start with its usage"

echo "$failures failures"
[[ $failures -eq 0 ]]
