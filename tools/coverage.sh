#!/usr/bin/env bash
# usage: tools/coverage.sh
# A map of what the tests run: builds the rules tests natively and the Windows tests (the rules and
# window tests, the mouse play-throughs, the executable check and the version resource; not the
# release zip's checks, which are for the shipped build) for 32-bit Windows with GCC's coverage
# instrumentation, runs them, and writes an HTML report of line and branch coverage of rules/,
# screens/ and shell/ with gcovr (build/coverage/index.html), printing the summary of each folder.
# A map, not a gate: nothing here fails for a figure.
# environment:
#   TROVEL_X86_32  host, wow64 or emulated: which Wine runs the game (tools/windows-route.sh)
# installs: what the map needs (tools/setup.sh coverage: gcovr, beside what playing and the tests
#   need), with apt-get, through sudo when you are not root
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
no_arguments "$@"
report=build/coverage
own_folder_check "$report"

# shellcheck source=setup.sh
source tools/setup.sh
setup_for coverage
failed=no

echo "coverage: the rules tests, natively"
build_preset coverage-native -- rules_tests
find build/coverage-native -name '*.gcda' -delete
build/coverage-native/tests/rules_tests >build/log/coverage-rules-tests.log 2>&1 || failed=yes

# Each test program runs whole and one at a time: processes at once would write the same counts.
echo "coverage: the tests of the 32-bit Windows build, under Wine"
build_preset coverage-windows -DTROVEL_TEST_CASES_SEPARATELY=OFF
find build/coverage-windows -name '*.gcda' -delete
# The counts are written to each object's full path, which Wine finds on drive Z:. The release zip's
# checks are for the shipped build: this one is larger and imports the coverage runtime's functions.
GCOV_PREFIX=Z: GCOV_PREFIX_STRIP=0 "${trovel_in_route[@]}" tools/virtual-display.sh \
    ctest --test-dir build/coverage-windows --parallel 1 --exclude-regex '^release_zip' \
    --output-on-failure >build/log/coverage-ctest.log 2>&1 || failed=yes

own_folder_renew "$report"
# Branches GCC adds for exceptions, which the game neither throws nor catches, are not the game's.
gcovr_options=(--root . --filter rules/ --filter screens/ --filter shell/
               --exclude-unreachable-branches --exclude-throw-branches)
gcovr "${gcovr_options[@]}" --gcov-executable gcov --json "$report/native.json" build/coverage-native
gcovr "${gcovr_options[@]}" --gcov-executable i686-w64-mingw32-gcov-posix \
    --json "$report/windows.json" build/coverage-windows
traces=(--add-tracefile "$report/native.json" --add-tracefile "$report/windows.json")
gcovr --root . "${traces[@]}" --html-details "$report/index.html" --html-title "Trovel coverage"
gcovr --root . "${traces[@]}" --txt "$report/lines.txt"
gcovr --root . "${traces[@]}" --branches --txt "$report/branches.txt"

for folder in rules screens shell; do
    echo "== $folder/"
    # The report goes to a file of its own: gcovr replaces the file it writes, and as root it
    # once replaced this machine's /dev/null with a plain file.
    gcovr --root . "${traces[@]}" --filter "$folder/" --print-summary \
        --txt "$report/$folder-summary.txt" | grep -E '^(lines|branches):'
done
echo "coverage: $report/index.html (open it in a browser); per file with the lines and branches" \
     "no test runs: $report/lines.txt, $report/branches.txt"
[[ $failed == no ]] ||
    die "some tests FAILED (build/log/coverage-rules-tests.log, build/log/coverage-ctest.log); the" \
        "map shows what ran"
