#!/usr/bin/env bash
# usage: source tools/common.sh [--here]
# Sourced by every tool: the project's root as the working folder (--here keeps the caller's, for
# a tool that runs a command it is given), the answer to --help, one form for errors, and the
# steps that more than one tool takes. Sourcing it defines functions and decides nothing.
#
# The environment that passes from one tool to the programs it starts, and who sets it:
#   TROVEL_X86_32           the route (tools/windows-route.sh): you, or the entry tool (play, test,
#                           release, bench, soak, screenshots, coverage) that decided it, for all
#                           it starts; a tool started alone decides it itself
#   TROVEL_X86_32_EMULATED  tools/x86-32-emulation/run.sh, inside its namespace: 32-bit programs
#                           run under the emulation there (wine-run and wine-server read it, and
#                           wait_seconds below)
#   TROVEL_WINDOWS_VERSION  tests/e2e/play_through.sh, for wine-run: a Windows version's prefix
#   TROVEL_PREFIX_COPY      CTest, for wine-run: a copy of the prefix for one shard of the window
#                           tests
#   TROVEL_WINE_MANAGED     tools/play.sh, for wine-run: windows the desktop manages
#   TROVEL_BUILD_JOBS       tools/check-reproducible.sh, for the build reprotest varies
# and those only you set: TROVEL_WINE32, TROVEL_WINE64, TROVEL_JAPANESE_FONT (wine-run),
# TROVEL_QEMU_I386, TROVEL_QEMU_CACHE (the emulation), TROVEL_GTEST_SOURCE_DIR (CMake), and for
# the tools' tests TROVEL_WINE_ROOT and TROVEL_BINFMT_MISC; tools/try-on-debian.sh's own
# TROVEL_DEBIAN_* (its --help).
# installs: nothing
trovel_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Every message of a tool starts with its name, without ".sh".
trovel_tool=$(basename "$0")
trovel_tool=${trovel_tool%.sh}
[[ ${1:-} == --here ]] || cd "$trovel_root" || exit 1

# Prints the tool's use, from the comment block under its first line (the lines that start with
# "#", up to the first that does not): a usage line, what it does, its arguments, the environment
# it reads and what it installs. Exits 0 when asked for with --help, with the use on standard
# output; else 2, with the use on standard error.
#   tool_usage [STATUS]
tool_usage() {
    local status=${1:-0}
    sed -n '2,/^[^#]/{/^#/!q;s/^# \{0,1\}//;p}' "$0" | sed '/^shellcheck/d' >&$((status == 0 ? 1 : 2))
    exit "$status"
}

# Run rather than sourced, this file answers for itself.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    [[ $# -eq 1 && ($1 == --help || $1 == -h) ]] && tool_usage 0
    tool_usage 2
fi

# The one form of a tool's error: its name, the message, and exit 1.
#   die MESSAGE...
die() {
    echo "$trovel_tool: $*" >&2
    exit 1
}

# A call the tool cannot take: the message, then its use, and exit 2.
#   usage_error MESSAGE...
usage_error() {
    echo "$trovel_tool: $*" >&2
    tool_usage 2
}

# For a tool that takes no arguments: --help, or a refusal of anything else, before any work.
no_arguments() {
    if [[ $# -eq 1 && ($1 == --help || $1 == -h) ]]; then
        tool_usage 0
    fi
    [[ $# -eq 0 ]] || usage_error "unknown argument '$1'"
}

# For a tool that runs a command it is given: --help as the first argument, or no command at all.
command_argument() {
    [[ $# -gt 0 ]] || usage_error "say which command to run"
    [[ $1 != --help && $1 != -h ]] || tool_usage 0
}

# For the test tools, whose one argument is --cases-separately: sets trovel_separately to ON or
# OFF, the value of -DTROVEL_TEST_CASES_SEPARATELY.
#   cases_separately_argument "$@"
# shellcheck disable=SC2034 # trovel_separately is the caller's
cases_separately_argument() {
    trovel_separately=OFF
    case ${1:-} in
        "") ;;
        --cases-separately) trovel_separately=ON ;;
        --help | -h) tool_usage 0 ;;
        *) usage_error "unknown argument '$1'" ;;
    esac
    [[ $# -le 1 ]] || usage_error "unknown argument '$2'"
}

# Runs a step whose output would only be noise while it works: the output goes to a log in the
# build tree, and when the step fails the tool names it, shows the log's end, and exits 1.
#   logged STEP LOG COMMAND [ARGUMENT...]      (the log is appended to)
logged() {
    local step=$1 log=$2
    shift 2
    mkdir -p "$(dirname "$log")"
    "$@" >>"$log" 2>&1 || failed_step "$step" "$log"
}

# As logged, but a step still running after SECONDS is ended, with what it started in its process
# group, and named as not done within them.
#   logged_within SECONDS STEP LOG COMMAND [ARGUMENT...]
logged_within() {
    local seconds=$1 step=$2 log=$3 status=0
    shift 3
    mkdir -p "$(dirname "$log")"
    timeout -k 5 "$seconds" "$@" >>"$log" 2>&1 || status=$?
    case $status in
        0) ;;
        124 | 137) failed_step "$step: not done within $seconds s" "$log" ;;
        *) failed_step "$step" "$log" ;;
    esac
}

# How long the tools and the end-to-end tests wait on Wine and the game before they fail, naming
# what did not happen, in seconds. Each is what the game promises (it ends at once on a quit or a
# close, answers a press at once, and its computers move every 300 ms) plus what Wine takes on a
# loaded 2-core machine, several times over, so that a slow moment does not fail a test, while a
# wait that cannot end fails long before CTest's limits (180 s and 600 s a test). Under QEMU's
# emulation (TROVEL_X86_32_EMULATED) every 32-bit Wine program runs several times slower: there
# each bound is ten times as long.
#   wait_seconds game_exit      the game's process gone, after its quit button or a close
#                window_shown   a Windows program's window there, from the program's start
#                screen_answer  a label, a square's colour or a button's state as expected, after a
#                               press; also one probe of the window, or one move of the mouse
#                wine_step      one step of making a prefix (wineboot, reg, winecfg), or of its
#                               wineserver's ending
wait_seconds() {
    local seconds
    case $1 in
        game_exit) seconds=5 ;;
        window_shown) seconds=30 ;;
        screen_answer) seconds=10 ;;
        wine_step) seconds=120 ;;
        *) die "no bound named '$1'" ;;
    esac
    [[ -z ${TROVEL_X86_32_EMULATED:-} ]] || seconds=$((10 * seconds))
    echo "$seconds"
}

# Names the step that failed and shows the end of its log; exits 1.
#   failed_step STEP LOG
failed_step() {
    echo "$trovel_tool: FAILED: $1; the end of its log ($2):" >&2
    tail -n 20 "$2" | sed 's/^/    /' >&2
    exit 1
}

# A folder that a tool makes anew on each run (dist/, build/coverage, build/debian,
# build/reproducible) holds a stamp, written as the tool made it, naming the tool: the tool removes
# the folder only where its own stamp is, so that what someone else put at that path, or a path
# gone wrong, is never removed.
# The folder is the project's: a path under its root, or relative to it.
#   own_folder_check FOLDER   exits 1, saying why, unless FOLDER is not there or is a folder (not a
#                             link) holding this tool's stamp: what can refuse comes before any work
#   own_folder_renew FOLDER   that check, then the folder removed and made anew, stamped
trovel_stamp=.made-by-trovel
own_folder_check() {
    local folder=$1
    if [[ -z $folder || $folder =~ (^|/)\.\.(/|$) ||
          ($folder == /* && $folder != "$trovel_root"/?*) ]]; then
        die "will not remove '$folder': not a folder of this project ($trovel_root)"
    fi
    [[ -e $folder || -L $folder ]] || return 0
    [[ -d $folder && ! -L $folder ]] ||
        die "will not remove $folder: it is not a folder but a link or a file, which $trovel_tool" \
            "did not make; move it away"
    [[ $(cat "$folder/$trovel_stamp" 2>/dev/null) == "$trovel_tool" ]] ||
        die "will not remove $folder: $trovel_tool did not make it (it holds no $trovel_stamp" \
            "naming $trovel_tool); move it away or remove it yourself"
}
own_folder_renew() {
    own_folder_check "$1"
    rm -rf --one-file-system "$1"
    mkdir -p "$1"
    echo "$trovel_tool" >"$1/$trovel_stamp"
}

# Configures a preset, then builds it: all targets, or those named after "--"; the preset says
# whether its tests are built, an option (-DNAME=VALUE, first) can say otherwise. The output goes
# to build/log/PRESET.log. TROVEL_BUILD_JOBS overrides the preset's number of build jobs.
# configure_preset only configures: the files the configuration writes (wine-run, say) are there
# for what runs beside the build.
#   build_preset PRESET [-DNAME=VALUE...] [-- TARGET...]
#   configure_preset PRESET [-DNAME=VALUE...]
build_preset() {
    preset_step build "$@"
}
configure_preset() {
    preset_step configure "$@"
}
preset_step() {
    local step=$1 preset=$2
    shift 2
    local options=() targets=()
    while [[ $# -gt 0 && $1 != -- ]]; do
        options+=("$1")
        shift
    done
    if [[ ${1:-} == -- ]]; then
        shift
        targets=(--target "$@")
    fi
    [[ ${TROVEL_BUILD_JOBS:-1} =~ ^[1-9][0-9]*$ ]] ||
        die "TROVEL_BUILD_JOBS is '$TROVEL_BUILD_JOBS'; it takes a number of jobs"
    local log=$trovel_root/build/log/$preset.log lock
    mkdir -p "$(dirname "$log")"
    # One build of a tree at a time: two tools of one run may build it side by side.
    exec {lock}>"$trovel_root/build/log/$preset.lock"
    flock "$lock"
    : >"$log"
    logged "configuring the $preset build" "$log" cmake --preset "$preset" "${options[@]}"
    if [[ $step == configure ]]; then
        exec {lock}>&-
        echo "$trovel_tool: configured build/$preset; its log: build/log/$preset.log"
        return 0
    fi
    logged "building the $preset build" "$log" cmake --build --preset "$preset" \
        ${TROVEL_BUILD_JOBS:+--parallel "$TROVEL_BUILD_JOBS"} "${targets[@]}"
    exec {lock}>&-
    echo "$trovel_tool: built build/$preset${targets[*]:+ (${targets[*]:1})}; its log: build/log/$preset.log"
}

# Prints the path of the release zip of a configured build tree, named by the version that tree
# was configured with (CMake's TROVEL_RELEASE_ZIP): after a version change the tree may still
# hold the zip of the version before, which is not this one.
#   release_zip BUILD_FOLDER
release_zip() {
    local zip
    zip=$(sed -n 's/^TROVEL_RELEASE_ZIP:INTERNAL=//p' "$1/CMakeCache.txt" 2>/dev/null)
    [[ -n $zip ]] || die "$1 is not a configured build of the release zip (no TROVEL_RELEASE_ZIP)"
    echo "$zip"
}

# Prints the path, relative to the project, of the Debian package tools/debian-package.sh makes:
# named by debian/changelog's version and this machine's architecture, as dpkg-buildpackage names
# it.
#   debian_package
debian_package() {
    local version
    version=$(dpkg-parsechangelog -S Version) || die "dpkg-parsechangelog cannot read debian/changelog"
    echo "build/debian/trovel_${version}_$(dpkg --print-architecture).deb"
}

# The private virtual X display, in one place: Xvfb through xvfb-run, on a free display number,
# 1024 x 768 in 24-bit colour. virtual_display_command sets trovel_virtual_display to the command
# that runs a command on such a display, or stops the tool where xvfb-run is missing.
virtual_display_command() {
    command -v xvfb-run >/dev/null ||
        die "xvfb-run is missing: install xvfb and xauth (tools/setup.sh test)"
    trovel_virtual_display=(xvfb-run -a -s "-screen 0 1024x768x24")
}

# Starts a private virtual X display for the rest of this tool and sets DISPLAY and XAUTHORITY to
# it; stop_virtual_display ends it.
start_virtual_display() {
    virtual_display_command
    trovel_display_folder=$(mktemp -d "${TMPDIR:-/tmp}/trovel-display.XXXXXX")
    local answer=$trovel_display_folder/display hold=$trovel_display_folder/hold
    mkfifo "$hold"
    # The command on the display says where it is, then reads until this tool closes its end of
    # the pipe; then xvfb-run stops the display and removes its authority file.
    "${trovel_virtual_display[@]}" sh -c \
        'echo "$DISPLAY $XAUTHORITY" >"$1.partial" && mv "$1.partial" "$1" && exec cat >/dev/null' \
        display "$answer" <"$hold" &
    trovel_display_runner=$!
    exec {trovel_display_hold}>"$hold"
    local bound
    bound=$(wait_seconds window_shown)
    local deadline=$((SECONDS + bound))
    while [[ ! -e $answer ]] && kill -0 "$trovel_display_runner" 2>/dev/null &&
        ((SECONDS < deadline)); do
        sleep 0.05
    done
    if [[ ! -s $answer ]]; then
        kill "$trovel_display_runner" 2>/dev/null &&
            die "the virtual display did not start within $bound s (xvfb-run still waited)"
        die "the virtual display did not start (xvfb-run ended)"
    fi
    read -r DISPLAY XAUTHORITY <"$answer"
    export DISPLAY XAUTHORITY
}

stop_virtual_display() {
    [[ -n ${trovel_display_runner:-} ]] || return 0
    exec {trovel_display_hold}>&-
    wait "$trovel_display_runner" 2>/dev/null || true
    # What start_virtual_display made, and nothing else.
    rm -f "$trovel_display_folder/display" "$trovel_display_folder/display.partial" \
        "$trovel_display_folder/hold"
    rmdir "$trovel_display_folder"
    trovel_display_runner=""
}

# Reads the environment in which wine-run runs a program (its --environment: the prefix made
# first), into trovel_wine_env (NAME=value words for env) and trovel_wine_loader; fails when it
# cannot.
#   read_wine_environment WINE_RUN [PROGRAM.exe]
# shellcheck disable=SC2034 # the caller's
read_wine_environment() {
    local settings
    settings=$("$1" --environment "${@:2}") ||
        die "could not read Wine's environment from $1 --environment${2:+ $2}"
    mapfile -t trovel_wine_env <<<"$settings"
    trovel_wine_loader=$(sed -n 's/^WINELOADER=//p' <<<"$settings")
    [[ -n $trovel_wine_loader ]] || die "$1 --environment named no WINELOADER"
}
