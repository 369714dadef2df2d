#!/usr/bin/env bash
# usage: tools/can-run-x86-32.sh
# Exits 0 when this machine can execute 32-bit x86 code itself, which the 32-bit Wine loader
# needs. Some virtual machines run 64-bit code only; there a 32-bit program fails with "Exec
# format error". The probe is a 93-byte 32-bit Linux program that only calls exit(0). Where a
# machine-wide binfmt_misc entry hands 32-bit x86 programs to an emulator (QEMU's qemu-i386),
# they would run under it, not on the processor: that is no, too. Each no says why, on standard
# error. Where the probe cannot run at all (no temporary folder, or one mounted noexec), the
# answer is neither: exit 3, saying why, and the route is not guessed from it.
# environment:
#   TMPDIR              where the probe is written (/tmp); it must allow running programs
#   TROVEL_BINFMT_MISC  where binfmt_misc's entries are read (/proc/sys/fs/binfmt_misc), for tests
# installs: nothing
set -u
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
no_arguments "$@"
binfmt=${TROVEL_BINFMT_MISC:-/proc/sys/fs/binfmt_misc}
if grep -qsx enabled "$binfmt/status"; then
    for entry in "$binfmt"/*; do
        [[ $entry == */status || $entry == */register ]] && continue
        # The header of a 32-bit x86 executable, as QEMU's registration (qemu-i386) matches it.
        if grep -qsx enabled "$entry" &&
           grep -qs '^magic 7f454c4601010100000000000000000002000300' "$entry"; then
            echo "can-run-x86-32: no: $entry hands 32-bit x86 programs to an emulator" >&2
            exit 1
        fi
    done
fi
# The answer when the probe itself cannot run: not a no.
cannot_tell() {
    echo "can-run-x86-32: cannot tell whether this machine executes 32-bit x86 code: $*" >&2
    exit 3
}
probe=$(mktemp) || cannot_tell "no probe could be written in ${TMPDIR:-/tmp} (mktemp's words above)"
trap 'rm -f "$probe"' EXIT
{
    printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
    printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'
    printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
    printf '\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
    printf '\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80'
} >"$probe" || cannot_tell "the probe $probe could not be written"
chmod +x "$probe" || cannot_tell "the probe $probe cannot be made executable"
# The kernel refuses to run anything from a folder mounted noexec, whatever the program.
[[ -x $probe ]] ||
    cannot_tell "$probe cannot be run: ${TMPDIR:-/tmp} is on a file system mounted noexec; set" \
        "TMPDIR to a folder that allows running programs"
error=$("$probe" 2>&1) && exit 0
status=$?
echo "can-run-x86-32: no: a 32-bit x86 program did not run here (exit $status)${error:+: $error}" >&2
exit 1
