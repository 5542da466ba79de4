#!/usr/bin/env bash
# The move check under headless mutter through XWayland gives the same answer on every start: the program starts
# RUNS times (20 unless told) in one compositor, and every time its character's window goes where it is sent (it
# moves, and the character never says it must stay). In a namespace of its own as mutter_e2e.sh; skipped (77)
# where that or mutter is not to be had.
# Usage: move_check_mutter_e2e.sh <path to zeppik> [runs].
set -u

BIN=${1:?path to the zeppik binary}
BIN=$(realpath "$BIN")
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_require_tools mutter Xwayland dbus-daemon unshare xdotool xwininfo xprop

# The build may lie under /tmp, which the namespace hides: it is bound back in.
wl_enter_namespace "$BIN" "${2:-20}"
wl_fresh_tmp "$(dirname "$BIN")"

E2E_FAIL_LABEL=mutter-starts
T=$(mktemp -d /tmp/zeppik-mutter.XXXXXX)
STARTED=()
trap cleanup EXIT
wl_session
start_mutter
wl_move_check mutter "${2:-20}" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland"
exit 0
