#!/usr/bin/env bash
# Every shell script of the project passes shellcheck at warning level: the tools, the test
# scripts, the packer and wine-run's template, following the files they source (.shellcheckrc).
#   tests/tools/shellcheck_test.sh PROJECT_FOLDER
set -uo pipefail
project=$(cd "${1:?usage: shellcheck_test.sh PROJECT_FOLDER}" && pwd)
cd "$project" || exit 1
if ! command -v shellcheck >/dev/null; then
    echo "FAILED: shellcheck is missing: tools/setup.sh test installs it"
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t scripts < <(git ls-files --cached --others --exclude-standard '*.sh' '*.sh.in')
else
    mapfile -t scripts < <(find . -path ./build -prune -o \( -name '*.sh' -o -name '*.sh.in' \) -print)
fi
echo "shellcheck $(shellcheck --version | sed -n 's/^version: //p') on ${#scripts[@]} scripts"
shellcheck --severity=warning "${scripts[@]}"
