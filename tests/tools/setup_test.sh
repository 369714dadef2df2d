#!/usr/bin/env bash
# tools/setup.sh against a stand-in apt and dpkg, in a copy of the tools (its log goes to the
# copy's build folder): where apt would remove a package to install those asked for, setup fails
# naming it, nothing is removed, apt's own words show, and the i386 architecture it added for the
# install is taken back; apt hears DEBIAN_FRONTEND=noninteractive, through sudo too; an install
# that works, as root, says what it installed and keeps the architecture.
#   tests/tools/setup_test.sh TOOLS_FOLDER
set -uo pipefail
tools=$(cd "${1:?usage: setup_test.sh TOOLS_FOLDER}" && pwd)

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project" "$work/bin"
cp -a "$tools" "$work/project/tools"
# Nothing is installed yet; dpkg keeps its foreign architectures in a file.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
: >"$work/architectures"
cat >"$work/bin/dpkg" <<EOF
#!/bin/sh
case \$1 in
    --print-foreign-architectures) cat "$work/architectures" ;;
    --add-architecture) echo "\$2" >>"$work/architectures" ;;
    --remove-architecture) sed -i "/^\$2\\\$/d" "$work/architectures" ;;
    *) exec /usr/bin/dpkg "\$@" ;;
esac
EOF
# apt: where a package is in the way (the file in-the-way names it), with --no-remove it refuses,
# as apt does, to remove it; without, it would remove it.
cat >"$work/bin/apt-get" <<EOF
#!/bin/sh
echo "DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-} \$*" >>"$work/apt-calls"
[ "\$1" = update ] && exit 0
# A failure of an install that holds SETUP_TEST_FAILS (a package's name).
case " \$* " in
    *" \${SETUP_TEST_FAILS:-none} "*) echo "E: Unable to locate package \$SETUP_TEST_FAILS"; exit 100 ;;
esac
[ -s "$work/in-the-way" ] || { echo "Setting up wine (8.0~repack-4) ..."; exit 0; }
case " \$* " in
    *" --no-remove "*)
        echo "The following packages will be REMOVED:"
        echo "  \$(cat "$work/in-the-way")"
        echo "E: Packages need to be removed but remove is disabled."
        exit 100 ;;
esac
cat "$work/in-the-way" >>"$work/removed"
EOF
# apt's candidate Wine: Debian 12's.
cat >"$work/bin/apt-cache" <<EOF
#!/bin/sh
echo "apt-cache \$*" >>"$work/apt-calls"
printf 'wine:\n  Installed: (none)\n  Candidate: 8.0~repack-4\n'
EOF
# A user other than root (SETUP_TEST_UID), or root.
cat >"$work/bin/id" <<'EOF'
#!/bin/sh
[ "$1" = -u ] && [ -n "${SETUP_TEST_UID:-}" ] && { echo "$SETUP_TEST_UID"; exit 0; }
exec /usr/bin/id "$@"
EOF
# sudo resets the environment, as Debian's does.
cat >"$work/bin/sudo" <<'EOF'
#!/bin/sh
exec env -i PATH="$PATH" "$@"
EOF
chmod +x "$work/bin/"*

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
run_setup() {
    : >"$work/apt-calls"
    (cd "$work" && env -u DEBIAN_FRONTEND PATH="$work/bin:$PATH" TROVEL_X86_32=host "$@" \
        "$work/project/tools/setup.sh" play >"$work/output" 2>&1)
}

# As a user, through sudo.
echo libgl1-mesa-dri-other >"$work/in-the-way"
run_setup SETUP_TEST_UID=1000
status=$?
[[ $status -eq 1 ]] || fail "apt in the way: exit $status, not 1"
grep -qx 'setup: apt would remove libgl1-mesa-dri-other to install these; nothing was installed' \
    "$work/output" || fail "apt in the way: the package in the way is not named: $(cat "$work/output")"
grep -q '^    E: Packages need to be removed but remove is disabled.$' "$work/output" ||
    fail "apt in the way: apt's own words are not shown: $(cat "$work/output")"
grep -q '^setup: FAILED: installing .*wine32:i386.*; the end of its log' "$work/output" ||
    fail "apt in the way: the step is not named: $(cat "$work/output")"
[[ ! -e $work/removed ]] || fail "apt in the way: setup let apt remove $(cat "$work/removed")"
[[ ! -s $work/architectures ]] ||
    fail "apt in the way: the i386 architecture added for the install stays: $(cat "$work/architectures")"
grep -q ' install ' "$work/apt-calls" || fail "apt in the way: apt-get install never ran"
if grep -v '^DEBIAN_FRONTEND=noninteractive ' "$work/apt-calls"; then
    fail "apt ran without DEBIAN_FRONTEND=noninteractive"
fi

rm "$work/in-the-way"
run_setup SETUP_TEST_UID=0
status=$?
[[ $status -eq 0 ]] || fail "an install that works: exit $status: $(cat "$work/output")"
grep -q '^setup: installed .*wine32:i386' "$work/output" ||
    fail "an install that works does not say what it installed: $(cat "$work/output")"
[[ $(cat "$work/architectures") == i386 ]] || fail "an install that works did not keep i386"
[[ -f $work/project/build/log/setup.log ]] || fail "no log of apt in the copy's build folder"

# TROVEL_X86_32=auto is the machine's choice, as unset: apt's lists are read before apt names the
# Wine it would install.
run_setup SETUP_TEST_UID=0 TROVEL_X86_32=auto
[[ $(head -n 2 "$work/apt-calls") == "DEBIAN_FRONTEND=noninteractive update"$'\n'"apt-cache policy wine" ]] ||
    fail "TROVEL_X86_32=auto: apt's candidate read before its lists: $(cat "$work/apt-calls")"

# The builds first: what the native build needs, then in the background what the Windows build
# needs, then Wine (the i386 architecture added, and apt's lists read again, only then), then the
# rest, each its own apt run; a failure in the background is named when the tool
# waits for it, and the tool goes no further.
builds_first() {
    : >"$work/apt-calls"
    (cd "$work" && env PATH="$work/bin:$PATH" TROVEL_X86_32=host SETUP_TEST_UID=0 "$@" bash -c '
        source "$1/common.sh"
        source "$1/setup.sh"
        setup_for --builds-first test
        setup_wait windows
        echo "windows there"
        setup_wait wine
        echo "wine there"
        setup_wait all
        echo "all there"' setup "$work/project/tools" >"$work/output" 2>&1)
}
: >"$work/architectures"
builds_first
status=$?
installs=$(sed -n 's/^DEBIAN_FRONTEND=noninteractive install -y --no-remove --no-install-recommends -o Dpkg::Use-Pty=0 //p' \
           "$work/apt-calls")
expected="cmake g++ libgtest-dev make
g++-mingw-w64-i686-posix zip
fonts-ipafont-gothic fonts-wine wine wine32:i386 xauth xvfb
diffoscope disorderfs faketime python3-pefile reprotest shellcheck systemd-container uidmap unzip xdotool"
[[ $status -eq 0 && $installs == "$expected" ]] ||
    fail "builds first: exit $status, installs in this order: $installs: $(cat "$work/output")"
grep -qx 'all there' "$work/output" || fail "builds first: never all there: $(cat "$work/output")"
# The i386 architecture and its lists wait for Wine, in the background.
[[ $(awk '{ print $2 }' "$work/apt-calls" | xargs) == "update install install update install install" ]] ||
    fail "builds first: apt's runs, in order: $(awk '{ print $2 }' "$work/apt-calls" | xargs)"
[[ $(cat "$work/architectures") == i386 ]] || fail "builds first: the i386 architecture was not added"
builds_first SETUP_TEST_FAILS=wine
status=$?
[[ $status -eq 1 ]] || fail "a failure in the background: exit $status, not 1: $(cat "$work/output")"
grep -qx 'windows there' "$work/output" ||
    fail "a failure in the background: the Windows build's packages were not there: $(cat "$work/output")"
grep -q '^        E: Unable to locate package wine$' "$work/output" ||
    fail "a failure in the background: apt's words are not shown: $(cat "$work/output")"
grep -qx 'setup: FAILED: installing in the background (above)' "$work/output" ||
    fail "a failure in the background is not named: $(cat "$work/output")"
! grep -qx -e 'wine there' -e 'all there' "$work/output" ||
    fail "a failure in the background: the tool went on: $(cat "$work/output")"

echo "$failures failures"
[[ $failures -eq 0 ]]
