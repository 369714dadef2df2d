#!/usr/bin/env bash
# usage: tools/virtual-display.sh COMMAND [ARGUMENT...]
# Runs a command on a private virtual X display of its own (Xvfb, 1024 x 768, 24-bit colour), so
# that the windows it opens and the mouse it moves leave your own display alone.
#   COMMAND  run in the current folder, with DISPLAY naming the virtual display
# installs: nothing (it needs xvfb and xauth: tools/setup.sh test installs them)
set -euo pipefail
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh" --here
command_argument "$@"
virtual_display_command
exec "${trovel_virtual_display[@]}" "$@"
