#!/usr/bin/env bash
# usage: tools/check-reproducible.sh [--every-variation] [--package]
# Proves that the download is reproducible, with the Reproducible Builds project's reprotest: from
# a fresh copy of this checkout (its last commit with the working tree's changes on top), the
# release zip is built twice, the second time in another folder under faketime (the clock moved on
# by a random 180 to 540 days), with another time zone, locale, umask, home folder, PATH, user
# name, host and domain name, number of CPUs and build jobs, ASLR, and the directory entries
# shuffled by disorderfs. The two zips, and the zip of build/windows (the one the tests check and
# tools/release.sh ships), must be the same bytes. On a difference, it prints which files differ
# inside the zip, and their sections; diffoscope's report stays in build/reproducible/ with
# reprotest's artefacts. A variation this machine cannot make (no /dev/fuse, no user namespaces)
# is left out, and said. A step of tools/test.sh and tools/release.sh.
#   --every-variation  a variation this machine cannot make stops the check instead, naming it:
#                      a release is checked the same way wherever it is made
#   --package          the Debian package instead of the zip, built by tools/debian-package.sh
#                      (which also runs lintian): the package it leaves in build/debian and the two
#                      of reprotest must be the same bytes; in a release, not in the test command
# installs: nothing (tools/setup.sh test installs what it needs); with --package,
#   tools/debian-package.sh installs what the package's build needs, with apt-get
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
every_variation=false package=false
while [[ $# -gt 0 ]]; do
    case $1 in
        --every-variation) every_variation=true ;;
        --package) package=true ;;
        *) break ;;
    esac
    shift
done
no_arguments "$@"
root=$trovel_root
# What reprotest kept and diffoscope found, from this run only, in a folder of this tool's.
store=$root/build/reproducible
own_folder_check "$store"
# A checkout git refuses (another owner's) would otherwise be copied as a source tarball's files
# are, .git and all, without a word.
if [[ -e $root/.git ]]; then
    checkout=$(git -C "$root" rev-parse --is-inside-work-tree 2>&1) ||
        die "git cannot read this checkout, whose last commit the check builds; git says: $checkout"
fi

# What is built, by which command (the same in both builds of reprotest and here first), where.
if $package; then
    tools/debian-package.sh
    made=$(debian_package)
    build=tools/debian-package.sh
else
    build_preset windows -- release_zip
    zip=$(release_zip build/windows)
    made=build/windows/package/$(basename "$zip")
    # Every CPU reprotest gives the build is a build job. The build's own log is its build tree's;
    # it shows that log's end when it fails.
    build="bash -c 'source tools/common.sh && TROVEL_BUILD_JOBS=\$(nproc) build_preset windows -DTROVEL_TESTS=OFF -- release_zip'"
fi
zip_name=$(basename "$made")
folder=${zip_name%.zip}

own_folder_renew "$store"
artefacts=$store/artefacts
work=$(mktemp -d "${TMPDIR:-/tmp}/trovel-reproducible.XXXXXX")
# reprotest keeps its builds in a folder of $work. A check ended midway (a signal to the test
# command) can leave the directory-order variation's FUSE mount there, with disorderfs serving
# it: that is unmounted, and disorderfs with it, before $work goes.
leave_nothing() {
    local mount
    awk -v work="$work/" 'index($2, work) == 1 { print $2 }' /proc/mounts | sort -r |
        while read -r mount; do
            fusermount -u -z "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null || true
        done
    rm -rf --one-file-system "$work"
}
trap leave_nothing EXIT
copy=$work/source
mkdir -p "$copy"

# The copy: the last commit, as a clone has it, then the working tree's files over it; from a
# source tarball, the files as they are, with their times.
if [[ -e $root/.git ]]; then
    git clone -q --no-hardlinks "$root" "$copy"
    (cd "$copy" && git ls-files -z | xargs -0 rm -f)
    git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
        [[ -e $file ]] && printf '%s\0' "$file"
    done | tar -c --null -T - | tar -x -C "$copy"
else
    tar -c --exclude=./build --exclude=./dist . | tar -x -C "$copy"
fi

# reprotest's user_group variation needs sudo and a second account, and kernel reports another
# kernel version through setarch, which the build never reads: the user name is varied through
# USER and LOGNAME instead, and the user itself by the private namespace that changes the host name.
# shellcheck disable=SC2054 # reprotest's list of variations is one word with commas
variations=(--vary=+all,-kernel,-user_group
            "--vary=environment.variables+=USER=reproducer;LOGNAME=reproducer")
# A variation this machine cannot make: left out and said, or, for a release, the end of it.
#   cannot_vary VARIATION WHY
cannot_vary() {
    if $every_variation; then
        die "$2: the $1 cannot be varied, and a release varies everything"
    fi
    echo "check-reproducible: $2: the $1 is not varied"
}
if [[ ! -c /dev/fuse ]] || ! command -v disorderfs >/dev/null; then
    cannot_vary "directory order" "no /dev/fuse or disorderfs here"
    variations+=(--vary=-fileordering)
fi
if ! unshare -r --uts true 2>/dev/null; then
    cannot_vary "host and domain name" "no private user namespace here"
    variations+=(--vary=-domain_host)
fi
# reprotest's own account of the two builds goes to a log, whose end shows when they differ or fail.
log=$root/build/log/reprotest.log
: >"$log"
echo "check-reproducible: reprotest builds $zip_name twice (its log: build/log/reprotest.log)"
status=0
mkdir "$work/reprotest"
(cd "$copy" && TMPDIR=$work/reprotest reprotest --min-cpus=1 "${variations[@]}" --store-dir "$artefacts" \
    --diffoscope-arg=--exclude-directory-metadata=yes \
    --diffoscope-arg="--text=$store/diffoscope.txt" --diffoscope-arg="--html=$store/diffoscope.html" \
    -s . "$build" "$made") >>"$log" 2>&1 || status=$?
# A CI log is all a remote run leaves: which files differ, as diffoscope's report heads them (its
# tree of "├── NAME" lines), and where trovel.exe differs, its header fields and sections that do.
print_what_differs() {  # ZIP BUILT_AGAIN
    echo "what differs, as diffoscope's report heads it:"
    grep -E '^(│ )*├── ' "$store/diffoscope.txt" | sed 's/^\(│ \)*├── /    /' | head -n 40 || true
    local exe=$folder/trovel.exe
    unzip -p "$1" "$exe" >"$work/first.exe" 2>/dev/null || return 0
    unzip -p "$2" "$exe" >"$work/second.exe" 2>/dev/null || return 0
    if ! cmp -s "$work/first.exe" "$work/second.exe"; then
        echo "$exe differs in: $(diff <(tests/release/pe_facts.py "$work/first.exe") \
                                      <(tests/release/pe_facts.py "$work/second.exe") |
                                 sed -n 's/^< \(section [^ ]*\|[a-z]*\) .*/\1/p' | sort -u |
                                 tr '\n' ' ')"
    fi
}
if [[ $status -ne 0 ]]; then
    echo "the end of reprotest's log (build/log/reprotest.log):"
    tail -n 20 "$log" | sed 's/^/    /'
    echo "NOT REPRODUCIBLE: reprotest's builds differ or failed (exit $status)"
    [[ -f $store/diffoscope.txt ]] &&
        print_what_differs "$artefacts/control/source-root/$made" \
            "$artefacts/experiment-1/source-root/$made"
    echo "diffoscope's whole report: $store/diffoscope.txt and .html; the builds' artefacts:" \
         "$artefacts"
    exit 1
fi

built_again=$artefacts/control/source-root/$made
if ! cmp -s "$made" "$built_again"; then
    diffoscope --text "$store/diffoscope.txt" --html "$store/diffoscope.html" \
        "$made" "$built_again" >>"$log" 2>&1 || true
    echo "NOT REPRODUCIBLE: $made is not the one built from a fresh copy"
    print_what_differs "$made" "$built_again"
    echo "diffoscope's whole report: $store/diffoscope.txt and .html"
    exit 1
fi
echo "check-reproducible: $zip_name is the same bytes when built again from a fresh copy"
if $package; then
    sha256sum "$made"
else
    sha256sum "$made" build/windows/shell/trovel.exe
fi
