#!/usr/bin/env bash
# usage: tools/release.sh
# Makes the download for Windows players from the last commit, in dist/: refuses a work tree
# whose tracked files have changes (the .buildinfo names the commit that made the bytes), builds
# the 32-bit game (size-optimised, stripped) and the Debian package (tools/debian-package.sh,
# which runs lintian), proves that building each again elsewhere gives the same bytes, runs every
# test of that build against its trovel.exe, and writes
#   dist/trovel-VERSION-win32.zip        that very trovel.exe, the Japanese readme and the licence
#   dist/trovel_VERSION_ARCH.deb         the Debian package, for this machine's architecture
#   dist/SHA256SUMS                      the zip's SHA-256, trovel.exe's as it unzips, the package's
#   dist/trovel-VERSION-win32.buildinfo  the commit, the date every shipped file carries, the
#                                        system and the tools that made the zip's bytes
#   dist/trovel_VERSION_ARCH.buildinfo   dpkg's record of the package's build
# VERSION is the one CMakeLists.txt sets, as the build tree was configured with it; dist/ is
# made anew, and only a dist/ that this tool made is removed. Publishing is by hand
# (docs/releasing.md).
# installs: what a release needs, as the tests (tools/setup.sh release), with apt-get, through
#   sudo when you are not root
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
no_arguments "$@"

# The recorded commit must be what made the bytes.
# git says why it cannot read the checkout: not one, or one it does not trust (another owner).
checkout=$(git rev-parse --is-inside-work-tree 2>&1) ||
    die "a release is made from a commit, and git cannot read this checkout; git says: $checkout"
changed=$(git status --porcelain --untracked-files=no | cut -c4-)
[[ -z $changed ]] ||
    die "tracked files have changes that are not committed, and the release would not be the" \
        "commit it names: commit or stash them first: ${changed//$'\n'/ }"
commit=$(git rev-parse HEAD)
own_folder_check dist

# shellcheck source=setup.sh
source tools/setup.sh
# The route decided once, here: the steps below take it from the environment.
setup_for release
tools/check-reproducible.sh --every-variation
tools/check-reproducible.sh --every-variation --package
tools/test-x86-32.sh

# The zip the build made of the trovel.exe just tested, checked by the release_zip test.
zip=$(release_zip build/windows)
name=$(basename "$zip")
folder=${name%.zip}
# The package that check left in build/debian, with dpkg's .buildinfo of its build.
package=$(debian_package)
[[ -f $package && -f ${package%.deb}.buildinfo ]] ||
    die "no $package and .buildinfo beside it: tools/debian-package.sh made none"
# The build environment, the way Debian's .buildinfo files record one. Every field is read before
# dist/ is touched, by a command whose failure, or an empty answer, stops the release.
#   VARIABLE=$(field NAME COMMAND [ARGUMENT...])
field() {
    local name=$1 value
    shift
    value=$("$@") || die "could not read the .buildinfo's $name ($*)"
    [[ -n $value ]] || die "the .buildinfo's $name came out empty ($*)"
    echo "$value"
}
pe_timestamp() { tests/release/pe_facts.py build/windows/shell/trovel.exe | sed -n 's/^timestamp //p'; }
os_name() { sed -n 's/^PRETTY_NAME="\(.*\)"$/\1/p' /etc/os-release; }
compiler() { i686-w64-mingw32-g++-posix -v 2>&1 | tail -n 1 | sed 's/ *$//'; }
linker() { i686-w64-mingw32-ld --version | head -n 1; }
zip_version() { zip -v | sed -n 's/^This is \(Zip [^ ]*\).*/\1/p'; }
iconv_version() { iconv --version | head -n 1; }
# The packages whose versions the bytes depend on (iconv is the C library's, in libc-bin).
package_versions() {
    local package version separator=""
    for package in "$@"; do
        version=$(dpkg-query -W -f='${Version}' "$package") ||
            die "could not read the version of $package for the .buildinfo"
        printf '%s\n %s (= %s)' "$separator" "$package" "$version"
        separator=","
    done
}
version=${folder#trovel-}
# The linker stamps SOURCE_DATE_EPOCH into the PE header.
epoch=$(field Source-Date-Epoch pe_timestamp)
origin=$(field Build-Origin os_name)
architecture=$(field Build-Architecture dpkg --print-architecture)
compiler_version=$(field "Build-Tools (compiler)" compiler)
linker_version=$(field "Build-Tools (linker)" linker)
zip_tool=$(field "Build-Tools (zip)" zip_version)
iconv_tool=$(field "Build-Tools (iconv)" iconv_version)
build_depends=$(field Installed-Build-Depends package_versions g++-mingw-w64-i686-posix \
    gcc-mingw-w64-i686-posix-runtime binutils-mingw-w64-i686 mingw-w64-i686-dev mingw-w64-common \
    zip libc-bin cmake make)
# Nothing of an earlier release, of this version or another, stays beside the new files.
own_folder_renew dist
cp "$zip" "$package" "${package%.deb}.buildinfo" dist/
(
    cd dist
    sha256sum "$name"
    unzip -p "$name" "$folder/trovel.exe" | sha256sum | sed "s|-\$|$folder/trovel.exe|"
    sha256sum "$(basename "$package")"
) >dist/SHA256SUMS.partial
mv dist/SHA256SUMS.partial dist/SHA256SUMS
{
    echo "Format: 1.0 (the fields of Debian's .buildinfo that say what reproduces these bytes)"
    echo "Source: trovel"
    echo "Version: ${version%-win32}"
    echo "Git-Commit: $commit"
    echo "Source-Date-Epoch: $epoch"
    echo "Build-Origin: $origin"
    echo "Build-Architecture: $architecture"
    echo "Build-Tools:"
    echo " $compiler_version"
    echo " $linker_version"
    echo " $zip_tool, $iconv_tool"
    echo "Checksums-Sha256:"
    sed 's/^/ /' dist/SHA256SUMS
    echo "Installed-Build-Depends:$build_depends"
} >"dist/$folder.buildinfo"

echo "release: dist/$name"
unzip -l "dist/$name"
echo "release: dist/$(basename "$package"), and dpkg's record of its build:" \
     "dist/$(basename "${package%.deb}.buildinfo")"
dpkg-deb --info "dist/$(basename "$package")" | sed -n 's/^ \(Version\|Architecture\|Depends\): /\1: /p'
echo "release: dist/SHA256SUMS"
cat dist/SHA256SUMS
echo "release: dist/$folder.buildinfo, the environment that reproduces these bytes"
cat "dist/$folder.buildinfo"
(cd dist && sha256sum -c --ignore-missing SHA256SUMS)
