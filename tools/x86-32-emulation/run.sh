#!/usr/bin/env bash
# usage: tools/x86-32-emulation/run.sh COMMAND [ARGUMENT...]
# Runs a command so that the 32-bit x86 Linux programs it starts (32-bit Wine and its helpers) run
# under QEMU's user-mode emulation, on a machine whose kernel cannot execute them itself. The
# emulator is registered for 32-bit x86 ELF files in a binfmt_misc of a private user and mount
# namespace (Linux 6.7 or later), which the command and its children see and nothing else on the
# machine does. Everything else, 64-bit programs and the files, is this machine's own.
#   COMMAND  run in the current folder, under the emulation
# environment:
#   TROVEL_QEMU_I386, TROVEL_QEMU_CACHE  as tools/x86-32-emulation/qemu-user.sh
# installs: nothing on the system; the emulator as tools/x86-32-emulation/qemu-user.sh fetches it
set -euo pipefail
# shellcheck source=../common.sh
source "$(dirname "$0")/../common.sh" --here
here=$trovel_root/tools/x86-32-emulation
trovel_tool=x86-32-emulation

if [[ ${1:-} == --in-namespace ]]; then
    # Only this script's own unshare below starts this part, in a user namespace of its own, whose
    # root is this user mapped alone. Anywhere else (the machine's own user namespace, with its
    # users mapped whole, or a container's, with a range) it would register the emulator for all
    # of that namespace's programs: it refuses.
    read -r _ _ mapped </proc/self/uid_map
    if [[ $mapped -ne 1 ]]; then
        die "--in-namespace is this script's own inner part, for a namespace it makes; run" \
            "tools/x86-32-emulation/run.sh COMMAND"
    fi
    [[ $# -ge 4 ]] || die "--in-namespace takes an emulator, a folder and a command"
    interpreter=$2 register_dir=$3
    shift 3
    # A binfmt_misc mounted in this namespace is its own (Linux 6.7), wherever it is mounted: an
    # empty folder of ours, not /proc/sys/fs/binfmt_misc, which the machine may automount. The
    # registration lasts while it stays mounted, that is while the command runs; outside this
    # namespace the folder stays empty and goes when the command has ended.
    mount -t binfmt_misc binfmt_misc "$register_dir"
    # The ELF header of a 32-bit x86 executable or shared object, as Debian's qemu-user registers
    # it; P keeps argv[0], O passes the opened file, F opens the emulator now, so the command's
    # own mounts cannot hide it.
    magic='\x7f\x45\x4c\x46\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\xfc\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":trovel-i386:M::$magic:$mask:$interpreter:POF" >"$register_dir/register"
    "$here/../can-run-x86-32.sh" || die "$interpreter does not run 32-bit x86 programs"
    # Tells wine-run that 32-bit programs run under the emulation here already.
    export TROVEL_X86_32_EMULATED=1
    exec "$@"
fi

command_argument "$@"
release=$(uname -r)
major=${release%%.*}
minor=${release#*.}
minor=${minor%%[!0-9]*}
if ((major < 6 || (major == 6 && minor < 7))); then
    die "Linux $release cannot register an emulator in a private namespace" \
        "(that takes Linux 6.7); on this machine the 32-bit tests cannot run. Run them on a" \
        "machine that executes 32-bit x86 code or has a newer kernel."
fi
qemu=$("$here/qemu-user.sh")
if ! refusal=$(unshare --user --map-root-user --mount true 2>&1); then
    die "this machine does not allow a private user namespace" \
        "(unshare --user --map-root-user --mount), which the emulation needs; unshare says: $refusal"
fi
register_dir=$(mktemp -d "${TMPDIR:-/tmp}/trovel-binfmt.XXXXXX")
trap 'rmdir "$register_dir" 2>/dev/null || true' EXIT
unshare --user --map-root-user --mount "$0" --in-namespace "$qemu" "$register_dir" "$@"
