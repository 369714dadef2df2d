#!/usr/bin/env bash
# What the built package gives a player, read from the package itself: its menu entry's command is
# the launcher it installs, executable, in /usr/games; the entry's icon is in every hicolor size
# it ships (16 to 256 pixels), each a PNG of that size; the AppStream metadata launches that entry.
# And its dependencies, as apt resolves them on this Debian from nothing (a simulation, installing
# nothing): the Japanese font the launcher links, and the Wine that runs the game here: the 32-bit
# one (wine32, of the i386 architecture on a 64-bit PC) where Wine is older than 10.0~repack-12,
# else the 64-bit Wine alone, which runs 32-bit programs itself.
#   tests/package/installed_files_test.sh PACKAGE.deb
set -uo pipefail
package=$(realpath "${1:?usage: installed_files_test.sh PACKAGE.deb}")
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
tree=$work/tree
dpkg-deb -x "$package" "$tree" || exit 1

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

entries=("$tree"/usr/share/applications/*.desktop)
[[ -f ${entries[0]} && ${#entries[@]} -eq 1 ]] ||
    fail "not one menu entry in /usr/share/applications: ${entries[*]#"$tree"}"
entry=${entries[0]}
field() { sed -n "s/^$1=//p" "$entry"; }
command=$(field Exec)
[[ -x $tree/usr/games/$command && -f $tree/usr/games/$command ]] ||
    fail "the menu entry runs '$command', which is no executable file the package puts in" \
         "/usr/games"
icon=$(field Icon)
for size in 16 32 48 64 128 256; do
    png=$tree/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    dimensions=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null |
                 awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [[ $dimensions == "${size}x${size}" ]] ||
        fail "the menu entry's icon '$icon' at ${size}x${size}: ${dimensions:-not in the package}"
done
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' \
             "$tree"/usr/share/metainfo/*.xml 2>/dev/null)
[[ -n $launchable && $launchable == "$(basename "$entry")" ]] ||
    fail "the AppStream metadata launches '$launchable', not the menu entry $(basename "$entry")"

# apt's answer from an empty package list, with the architectures this machine has.
nothing=$work/status
: >"$nothing"
simulated=$(LC_ALL=C apt-get install --simulate --no-install-recommends \
            -o Dir::State::status="$nothing" "$package" 2>&1)
status=$?
architecture=$(dpkg --print-architecture)
wine=$(LC_ALL=C apt-cache policy wine | sed -n 's/^ *Candidate: *//p')
installs() { grep -q "^Inst $1 " <<<"$simulated"; }
if [[ $status -ne 0 ]]; then
    fail "apt would not install the package here from nothing:" \
         "$(grep -E '^ |^E:' <<<"$simulated")"
else
    installs fonts-ipafont-gothic ||
        fail "apt would install no fonts-ipafont-gothic with the package"
    if [[ $architecture == amd64 ]] && dpkg --compare-versions "$wine" ge 10.0~repack-12~; then
        ! installs 'wine32[:( ]' ||
            fail "apt would install wine32 beside Wine $wine, which runs the game itself"
    elif [[ $architecture == amd64 ]]; then
        installs 'wine32:i386' || fail "apt would install no wine32:i386 for Wine $wine"
    else
        installs wine32 || fail "apt would install no wine32 for Wine $wine"
    fi
fi

echo "$failures failures"
[[ $failures -eq 0 ]]
