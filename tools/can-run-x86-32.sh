#!/usr/bin/env bash
# usage: tools/can-run-x86-32.sh
# Exits 0 when this machine can execute 32-bit x86 code itself, which the 32-bit Wine loader
# needs. Some virtual machines run 64-bit code only; there a 32-bit program fails with "Exec
# format error". The probe is a 93-byte 32-bit Linux program that only calls exit(0). Where a
# machine-wide binfmt_misc entry hands 32-bit x86 programs to an emulator (QEMU's qemu-i386),
# they would run under it, not on the processor: that is no, too.
# environment:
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
            exit 1
        fi
    done
fi
probe=$(mktemp)
trap 'rm -f "$probe"' EXIT
printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00' >"$probe"
printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00' >>"$probe"
printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00' >>"$probe"
printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08' >>"$probe"
printf '\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00' >>"$probe"
printf '\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >>"$probe"
chmod +x "$probe"
"$probe" 2>/dev/null
