#!/usr/bin/env bash
# End-to-end run of the keys from anywhere through the desktop portal: the real program under Xvfb with openbox, told
# it runs in a Wayland session, with a stand-in GlobalShortcuts portal on a private session bus. The program binds
# Ctrl+Alt+W and Ctrl+Alt+M through it; an activation of the first hides the character, the next shows it again.
# Usage: portal_e2e.sh <path to zeppik> <stand-in portal script>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
STAND_IN=${2:?path to the stand-in portal}
source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xwininfo dbus-daemon
PY=/usr/bin/python3
[ -x "$PY" ] && "$PY" -c 'from gi.repository import Gio' 2>/dev/null || { echo "SKIP: no python3-gi"; exit 77; }
e2e_start_desktop portal
e2e_no_daily_questions
e2e_session_bus

"$PY" "$STAND_IN" >"$T/portal.out" 2>"$T/portal.err" &
portal=$!
STARTED+=($portal)
portal_said() { grep -q "^$1" "$T/portal.out" 2>/dev/null; }
wait_for 10 portal_said ready || fail "the stand-in portal did not start"

start_zeppik zeppik WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland
W=$(root_window "$ZPID") || fail "no character window"
wait_for 15 portal_said bound || fail "the program bound no shortcuts through the portal: $(cat "$T/portal.out")"
grep -q "^bind hide-show CTRL+ALT+w" "$T/portal.out" && grep -q "^bind mute CTRL+ALT+m" "$T/portal.out" ||
  fail "not the two keys: $(cat "$T/portal.out")"

shown() { xwininfo -id "$W" 2>/dev/null | grep -q "Map State: IsViewable"; }
hidden() { ! shown; }
wait_for 5 shown || fail "the character is not shown"
kill -USR1 "$portal"
wait_for 5 hidden || fail "the portal's Ctrl+Alt+W did not hide the character"
kill -USR1 "$portal"
wait_for 5 shown || fail "the portal's Ctrl+Alt+W did not show the character again"
kill -0 "$ZPID" || fail "the program ended"
echo "PASS: bound through the portal; its activations hid and showed the character"
