#!/usr/bin/env bash
# The tools remove only what they made. A folder a tool makes anew on each run (dist/,
# build/coverage, build/debian, build/reproducible) is removed only where the tool's own stamp is
# in it: in a copy of the project, each tool finds at that path a folder of someone else's with a
# file in it, a link to such a folder, and a folder another tool stamped; each refuses before any
# work, saying why, and the file is still there. A path gone wrong (empty, with "..", outside the
# project) refuses too; a folder the tool stamped is made anew. And the tools' own tests, where no
# temporary folder can be made (TMPDIR missing), stop there and write nothing anywhere else: they
# run in a private mount namespace whose / is read-only, so that even a broken one cannot.
#   tests/tools/removes_only_its_own_test.sh PROJECT_FOLDER
set -uo pipefail
source_project=$(cd "${1:?usage: removes_only_its_own_test.sh PROJECT_FOLDER}" && pwd)

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
project=$work/project
mkdir -p "$project/build" "$work/bin"
cp -a "$source_project/tools" "$project/tools"
# Stand-ins that write down any call: nothing is installed, configured or built.
for command in apt-get apt-cache sudo cmake ctest reprotest; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$command" "$work/calls" >"$work/bin/$command"
done
# A checkout whose tracked files have no changes, at one commit.
cat >"$work/bin/git" <<'EOF'
#!/bin/sh
case "$1 $2" in
    "rev-parse --is-inside-work-tree") echo true ;;
    "rev-parse HEAD") echo 0123456789abcdef0123456789abcdef01234567 ;;
esac
exit 0
EOF
chmod +x "$work/bin/"*
# Someone's folder, with a file that must survive.
mkdir "$work/theirs"
echo keep >"$work/theirs/keep"

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# refuses TOOL FOLDER WHAT EXPECTED: with FOLDER as WHAT says (folder, link or stamped-by-another),
# the tool exits 1 with EXPECTED as its only line, calls nothing, and the file is there.
refuses() {
    local tool=$1 folder=$2 what=$3 expected=$4 path=$project/$2
    rm -rf "$path" "$work/theirs/.made-by-trovel"
    mkdir -p "$(dirname "$path")"
    case $what in
        folder) cp -a "$work/theirs" "$path" ;;
        link) ln -s "$work/theirs" "$path" ;;
        stamped-by-another)
            cp -a "$work/theirs" "$path"
            echo soak >"$path/.made-by-trovel"
            ;;
    esac
    : >"$work/calls"
    local output status
    output=$(cd "$project" && PATH="$work/bin:$PATH" TROVEL_X86_32=host "tools/$tool" 2>&1)
    status=$?
    [[ $status -eq 1 && $output == "$expected" ]] ||
        fail "$tool with $folder as $what: exit $status, '$output'"
    [[ ! -s $work/calls ]] || fail "$tool with $folder as $what went on: $(cat "$work/calls")"
    [[ $(cat "$path/keep" 2>/dev/null) == keep && $(cat "$work/theirs/keep") == keep ]] ||
        fail "$tool with $folder as $what: the file in it is gone"
    rm -rf "$path"
}
for row in "release.sh dist" "coverage.sh build/coverage" \
           "check-reproducible.sh $project/build/reproducible" \
           "debian-package.sh $project/build/debian"; do
    read -r tool folder <<<"$row"
    name=${tool%.sh}
    shown=$folder
    refuses "$tool" "${folder#"$project"/}" folder \
        "$name: will not remove $shown: $name did not make it (it holds no .made-by-trovel naming $name); move it away or remove it yourself"
    refuses "$tool" "${folder#"$project"/}" stamped-by-another \
        "$name: will not remove $shown: $name did not make it (it holds no .made-by-trovel naming $name); move it away or remove it yourself"
    refuses "$tool" "${folder#"$project"/}" link \
        "$name: will not remove $shown: it is not a folder but a link or a file, which $name did not make; move it away"
done

# The check itself: a path gone wrong refuses, a folder the tool stamped is made anew.
helper() {
    (cd "$project" && bash -c 'source tools/common.sh && trovel_tool=release && "$@"' helper "$@" 2>&1)
}
for wrong in "" "dist/../../theirs" "$work/theirs"; do
    output=$(helper own_folder_renew "$wrong")
    status=$?
    [[ $status -eq 1 && $output == "release: will not remove '$wrong': not a folder of this project ($project)" ]] ||
        fail "the path '$wrong': exit $status, '$output'"
done
[[ $(cat "$work/theirs/keep") == keep ]] || fail "a path gone wrong removed the file"
mkdir "$project/dist"
echo release >"$project/dist/.made-by-trovel"
echo old >"$project/dist/trovel-0.9.0-win32.zip"
output=$(helper own_folder_renew dist) || fail "a dist/ of release's own: '$output'"
[[ ! -e $project/dist/trovel-0.9.0-win32.zip && $(cat "$project/dist/.made-by-trovel") == release ]] ||
    fail "a dist/ of release's own was not made anew: $(ls -A "$project/dist")"

# The tools' tests without a temporary folder, on a read-only /.
read_only_root=(unshare --user --map-root-user --mount bash -c
                'mount -o remount,bind,ro / && exec "$@"' read-only-root)
if ! "${read_only_root[@]}" true 2>/dev/null; then
    echo "skipped: the tests without a temporary folder (no private mount namespace here)"
else
    tools=$source_project/tools
    for row in "tools/route_test.sh $tools" "tools/setup_test.sh $tools" \
               "tools/decide_once_test.sh $tools" "tools/wine_run_test.sh $source_project" \
               "tools/failures_named_test.sh $tools" \
               "tools/help_test.sh $tools $source_project/cmake/wine-run.sh.in" \
               "release/unlisted_import_test.sh /bin/true /dev/null"; do
        read -ra test <<<"$row"
        output=$(TMPDIR=$work/missing "${read_only_root[@]}" \
                 "$source_project/tests/${test[0]}" "${test[@]:1}" 2>&1)
        status=$?
        [[ $status -ne 0 && $output == "mktemp: failed to create directory via template"*"No such file or directory" ]] ||
            fail "${test[0]} without a temporary folder: exit $status, '$(head -n 5 <<<"$output")'"
    done
fi

echo "$failures failures"
[[ $failures -eq 0 ]]
