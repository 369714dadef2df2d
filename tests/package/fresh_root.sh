#!/usr/bin/env bash
# The Debian package as a player meets it, in a fresh Debian root (tools/try-on-debian.sh copies
# the package and the window probe into /root). Where Wine is older than 10.0~repack-12 (the
# 32-bit Wine's route), apt first refuses the package without the i386 architecture, naming
# wine32, and installs nothing; the architecture is then added, as the README says. apt installs
# the package from nothing, without recommends as piuparts does; an ordinary user's `trovel`, the
# menu entry's command, on a virtual display, makes its prefix and plays to the title, a game of C1
# and ¥e with exit value 0; then `apt purge --autoremove trovel` (the test's own display and mouse
# tools purged first) leaves the package list as before, but for i386 twins of packages the
# system had (the base libraries of the added architecture, which apt keeps). Each step's time is
# printed.
#   tests/package/fresh_root.sh PACKAGE.deb WINDOW_PROBE.exe
set -euo pipefail
if [[ $# -ne 2 ]]; then
    echo "usage: fresh_root.sh PACKAGE.deb WINDOW_PROBE.exe" >&2
    exit 2
fi
package=$(realpath "$1")
tests=$(cd "$(dirname "$0")/.." && pwd)
[[ $(id -u) -eq 0 ]] || { echo "fresh_root.sh: installs packages: run it as root" >&2; exit 2; }
export DEBIAN_FRONTEND=noninteractive
apt_get() { apt-get -y -o Dpkg::Use-Pty=0 "$@"; }
started=$(date +%s)
step() { echo "fresh-root: $* ($(($(date +%s) - started)) s)"; }
# Every package dpkg knows of that is not purged, with its architecture and version.
package_list() {
    dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package} ${Version}\n' | awk '$1 !~ /^.n/' |
        sort
}

apt_get update >/dev/null
architecture=$(dpkg --print-architecture)
wine=$(LC_ALL=C apt-cache policy wine | sed -n 's/^ *Candidate: *//p')
if [[ $architecture == amd64 ]] && ! dpkg --compare-versions "$wine" ge 10.0~repack-12~; then
    # Without the i386 architecture apt refuses the package, naming the Wine it lacks, and
    # installs nothing.
    before=$(package_list)
    if apt_get install --no-install-recommends "$package" >/tmp/refused.log 2>&1; then
        echo "FAILED: apt installed the package without the i386 architecture's 32-bit Wine"
        exit 1
    fi
    # (Debian 12's apt and Debian 13's word it differently.)
    grep -q wine32 /tmp/refused.log ||
        { echo "FAILED: apt's refusal names no wine32:"; tail -n 5 /tmp/refused.log; exit 1; }
    if [[ $(package_list) != "$before" ]]; then
        echo "FAILED: the refused install changed packages"
        exit 1
    fi
    refusal=$(grep -A1 'trovel.* Depends' /tmp/refused.log | xargs)
    step "without the i386 architecture apt refused it: $refusal"
    step "Wine $wine runs 32-bit programs with the 32-bit Wine: adding the i386 architecture"
    dpkg --add-architecture i386
    apt_get update >/dev/null
fi
before=$(package_list)
step "$(wc -l <<<"$before") packages before; installing $(basename "$package")"
apt_get install --no-install-recommends "$package" >/tmp/install.log ||
    { tail -n 20 /tmp/install.log; exit 1; }
wines=$(dpkg-query -W -f='${db:Status-Abbrev}${binary:Package} ${Version}\n' wine 'wine32*' |
        sed -n 's/^ii *//p' | paste -s -d ' ')
step "installed, with $(($(package_list | wc -l) - $(wc -l <<<"$before"))) packages more; $wines"

# The test's own tools: a virtual display and a mouse.
apt_get install --no-install-recommends xvfb xauth xdotool >/dev/null
useradd --create-home --shell /bin/bash player
# What the player runs, where the player can read it (root's home is root's alone).
mkdir /home/player/tests /home/player/tools
cp -r "$tests/package" "$tests/e2e" /home/player/tests/
cp "$tests/../tools/common.sh" /home/player/tools/
install -m 644 "$2" /home/player/window_probe.exe
step "playing as the user player"
# A login shell, as a desktop's: its PATH has /usr/games.
if ! runuser -l player -c "xvfb-run -a -s '-screen 0 1024x768x24' \
        bash tests/package/play_launcher.sh window_probe.exe"; then
    echo "FAILED: the game did not play to its end"
    exit 1
fi
step "played"

apt_get purge --autoremove xvfb xauth xdotool >/dev/null
installed=$(package_list | wc -l)
apt_get purge --autoremove trovel >/tmp/purge.log || { tail -n 20 /tmp/purge.log; exit 1; }
after=$(package_list)
# With Wine go what the test's tools brought that Wine recommends, which their purge kept.
step "the purge removed trovel and $((installed - $(wc -l <<<"$after") - 1)) packages"
# What stays: packages of the added architecture whose native twin was there before.
left=$(comm -13 <(echo "$before") <(echo "$after"))
gone=$(comm -23 <(echo "$before") <(echo "$after"))
failed=no
[[ -z $gone ]] || { echo "FAILED: packages gone or changed: $gone"; failed=yes; }
while read -r _ name version; do
    [[ -n $name ]] || continue
    # The twin: installed before, of the same version, named with or without its architecture.
    if [[ $name == *:i386 && $architecture != i386 ]] &&
       awk -v name="${name%:i386}" -v qualified="${name%:i386}:$architecture" -v version="$version" \
           '$1 == "ii" && ($2 == name || $2 == qualified) && $3 == version { found = 1 }
            END { exit !found }' <<<"$before"; then
        echo "fresh-root: left, as apt keeps it: $name $version"
    else
        echo "FAILED: left after the purge: $name $version"
        failed=yes
    fi
done <<<"$left"
[[ $failed == no ]] || exit 1
step "the package list is as before"
