#!/usr/bin/env bash
# usage: tools/debian-package.sh
# Builds the game's Debian package the Debian way (dpkg-buildpackage, from debian/), from a fresh
# copy of this checkout (its last commit with the working tree's changes on top), for this
# machine's architecture, with its source package, and checks them: lintian finds no error or
# warning in either, appstreamcli accepts the AppStream metadata, and the menu entry's command,
# icons and dependencies are there as a player's apt would find them
# (tests/package/installed_files_test.sh). Writes to build/debian/, which it makes anew, stamped:
# a build/debian it did not make stays, and the tool stops first:
#   trovel_VERSION_ARCH.deb        the package (ARCH amd64 or i386)
#   trovel_VERSION_ARCH.buildinfo  dpkg's record of the build: the source package's checksums,
#                                  the packages installed and the environment that made the bytes
#                                  (tools/release.sh publishes these two)
#   trovel_VERSION.dsc, .tar.xz    the source package (Debian-native: the copy, debian/ included)
#   trovel_VERSION_ARCH.changes    and the copy it was built in (trovel/)
# VERSION is debian/changelog's, which must be the one CMakeLists.txt sets (it refuses to build
# otherwise, as the package_version_is_the_projects test fails); the package's files are dated that entry's date (SOURCE_DATE_EPOCH), unless
# the environment sets one. The build's log: build/log/debian-package.log.
# installs: what the package's build and checks need (tools/setup.sh package), with apt-get,
#   through sudo when you are not root
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
no_arguments "$@"
out=$trovel_root/build/debian
own_folder_check "$out"
# The package is of the version CMakeLists.txt sets (the zip's): a changelog without its entry
# stops the build before any work, as a release would otherwise publish the two under two versions.
version=$(sed -n 's/^project(Trovel VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
checked=$(tests/package/changelog_test.sh debian/changelog "$version") || die "${checked#FAILED: }"

# shellcheck source=setup.sh
source tools/setup.sh
setup_for package

log=$trovel_root/build/log/debian-package.log
own_folder_renew "$out"
mkdir -p "$out/trovel" "$(dirname "$log")"
: >"$log"
# The copy: the files git knows and the new ones it does not ignore, as the working tree has them,
# dated now (the package dates them itself).
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
    [[ -e $file ]] && printf '%s\0' "$file"
done | tar -c --null -T - | tar -x -m -C "$out/trovel"
echo "debian-package: dpkg-buildpackage in build/debian/trovel (its log: build/log/debian-package.log)"
(cd "$out/trovel" && logged "building the package (dpkg-buildpackage)" "$log" \
    dpkg-buildpackage -us -uc)
changes=$(echo "$out"/trovel_*.changes)
[[ -f $changes ]] || die "dpkg-buildpackage made no .changes in build/debian"
deb=${changes%.changes}.deb

# lintian's tags of every severity go to the log; an error or warning fails the package.
echo "debian-package: lintian $(basename "$changes")"
logged "lintian: an error or warning (lintian --fail-on error,warning)" "$log" \
    lintian --fail-on error,warning --display-info "$changes"
metainfo=$(dpkg-deb -c "$deb" | grep -o '\./usr/share/metainfo/[^ ]*\.xml$') ||
    die "$(basename "$deb") has no AppStream metadata in /usr/share/metainfo"
dpkg-deb --fsys-tarfile "$deb" | tar -xO "$metainfo" >"$out/$(basename "$metainfo")"
logged "appstreamcli validate $(basename "$metainfo")" "$log" \
    appstreamcli validate --no-net "$out/$(basename "$metainfo")"
logged "the package's menu entry, icons and dependencies (tests/package/installed_files_test.sh)" \
    "$log" tests/package/installed_files_test.sh "$deb"
echo "debian-package: lintian, appstreamcli and installed_files_test accept $deb"
sha256sum "build/debian/$(basename "$deb")"
