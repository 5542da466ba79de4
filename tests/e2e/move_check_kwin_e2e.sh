#!/usr/bin/env bash
# The move check under headless KWin (kwin_wayland --virtual) through XWayland gives the same answer on every start:
# the program starts RUNS times (20 unless told) in one compositor, and every time its character's window goes where
# it is sent (it moves, and the character never says it must stay). In a namespace of its own as kwin_native_e2e.sh;
# skipped (77) where that or kwin_wayland is not to be had.
# Usage: move_check_kwin_e2e.sh <path to zeppik> [runs].
set -u

BIN=${1:?path to the zeppik binary}
BIN=$(realpath "$BIN")
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_require_tools kwin_wayland Xwayland dbus-daemon gdbus unshare xdotool xwininfo xprop

wl_enter_namespace "$BIN" "${2:-20}"
wl_fresh_tmp "$(dirname "$BIN")"
E2E_FAIL_LABEL=kwin-starts
T=$(mktemp -d /tmp/zeppik-kwin.XXXXXX)
STARTED=()
trap cleanup EXIT
wl_session
start_kwin
wait_for 20 kwin_xwayland_up || fail "KWin started no XWayland"
wl_move_check KWin "${2:-20}" XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" XDG_CURRENT_DESKTOP=KDE
exit 0
