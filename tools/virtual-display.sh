#!/usr/bin/env bash
# Runs a command on a private virtual X display of its own (Xvfb, 1024 x 768, 24-bit colour), so
# that the windows it opens and the mouse it moves leave your own display alone.
#   tools/virtual-display.sh COMMAND [ARGUMENTS...]
set -euo pipefail
if [[ $# -lt 1 || $1 == --help || $1 == -h ]]; then
    echo "usage: tools/virtual-display.sh COMMAND [ARGUMENTS...]" >&$(($# == 0 ? 2 : 1))
    exit $(($# == 0 ? 2 : 0))
fi
if ! command -v xvfb-run >/dev/null; then
    echo "virtual-display: xvfb-run is missing: install xvfb and xauth (tools/setup.sh test)" >&2
    exit 2
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
