#!/usr/bin/env bash
# Every shell script of the project passes shellcheck at warning level: each file whose first line
# starts it with sh or bash, whatever its name (the tools, the test scripts, the packer, the
# templates of wine-run and wine-server, CI's run), following the files they source
# (.shellcheckrc).
#   tests/tools/shellcheck_test.sh PROJECT_FOLDER
set -uo pipefail
project=$(cd "${1:?usage: shellcheck_test.sh PROJECT_FOLDER}" && pwd)
cd "$project" || exit 1
if ! command -v shellcheck >/dev/null; then
    echo "FAILED: shellcheck is missing: tools/setup.sh test installs it"
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard)
else
    mapfile -t files < <(find . -path ./build -prune -o -path ./.git -prune -o -type f -print)
fi
scripts=()
for file in "${files[@]}"; do
    [[ -f $file ]] && head -n 1 "$file" | grep -Eq '^#! *(/usr/bin/env +|/bin/|/usr/bin/)(ba)?sh( |$)' &&
        scripts+=("$file")
done
echo "shellcheck $(shellcheck --version | sed -n 's/^version: //p') on ${#scripts[@]} scripts"
# Each script is read with the files it sources: in a few runs side by side, one a core.
printf '%s\0' "${scripts[@]}" | xargs -0 -P "$(nproc)" -n 8 shellcheck --severity=warning
