#!/usr/bin/env bash
# The Debian package's version is the project's: the latest entry of debian/changelog, where
# dpkg-buildpackage reads it, names the version CMakeLists.txt sets. (The changelog is written by
# hand with each release, as Debian's tools expect, and must exist before any build step runs: it
# cannot be made by the build, so it is checked instead.)
#   tests/package/changelog_test.sh CHANGELOG VERSION
set -uo pipefail
if [[ $# -ne 2 ]]; then
    echo "usage: changelog_test.sh CHANGELOG VERSION" >&2
    exit 2
fi
first=$(head -n 1 "$1")
if [[ $first != "trovel ($2) "* ]]; then
    echo "FAILED: $1 begins '$first': its latest entry is not of version $2, the one" \
         "CMakeLists.txt sets; add an entry for it (docs/releasing.md)"
    exit 1
fi
echo "debian/changelog's latest entry is of version $2"
