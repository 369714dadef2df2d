#!/usr/bin/env bash
# The release check reads the imports themselves: with one function the game imports taken off the
# list of functions checked against Windows 2000, it fails and names that function.
#   unlisted_import_test.sh CHECK_RELEASE IMPORT_LIST [ARGUMENTS OF check_release.sh...]
#   (the arguments as for check_release.sh, with IMPORT_LIST in its place)
set -uo pipefail
check=$1 import_list=$2
shift 2
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
for taken in "USER32.DLL SetTimer" "GDI32.DLL TextOutA" "KERNEL32.DLL GetModuleHandleA"; do
    grep -qx "$taken" "$import_list" || { echo "FAILED: $taken is not on $import_list"; exit 1; }
    grep -vx "$taken" "$import_list" >"$work/list"
    output=$("$check" "$1" "$2" "$3" "$work/list" "$5" "$6" 2>&1)
    status=$?
    if [[ $status -ne 1 || $output != *"not checked against: $taken "* ]]; then
        echo "FAILED: without '$taken' on the list, the check exited $status and said:"
        echo "$output"
        failures=$((failures + 1))
    fi
done
[[ $failures -eq 0 ]] && echo "each of three imports taken off the list fails the check, named"
[[ $failures -eq 0 ]]
