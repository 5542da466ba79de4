#!/usr/bin/env bash
# End-to-end run under headless sway, a wlroots compositor, through XWayland: sway places every X11 window itself
# (centred or tiled), so the character must stay where it is and say why once, and none of the program's windows
# may cover the display and take its clicks; windows besides the app window never ask for the keyboard.
# The chat still works there: with sway's focus put on the app window, a reminder typed into it fires.
# The program is not told sway's IPC socket here (no SWAYSOCK), as under a wlroots compositor without i3-IPC: with
# the socket it places its windows through IPC (sway_native_e2e.sh).
# sway refuses to run as root: as root the run goes as the unprivileged user ZEPPIK_E2E_USER (zptest where there is
# one, else nobody); without one, or without sway and XWayland, the test is skipped (77) with a line saying why.
# Usage: sway_e2e.sh <path to zeppik>.
set -u

BIN=${1:?path to the zeppik binary}
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/wayland_lib.sh"
e2e_require_tools sway swaymsg Xwayland xwininfo xprop xdotool python3

wl_sway_user
wl_sway_scratch sway
printf 'output HEADLESS-1 resolution 1440x900\nxwayland enable\n' >"$T/sway.conf"
wl_sway_speech

# ---- the compositor ----
start_sway
wait_for 10 display_found || fail "XWayland opened no display"
wl_sway_memory

# ---- the run ----
x XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$wayland" "$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
STARTED+=($!)
character_found() {
  local w
  for w in $(x xdotool search --all --pid "$pid" --name '^Zeppik$' 2>/dev/null); do
    x xwininfo -id "$w" 2>/dev/null | awk '/Width:/{wd=$2} /Height:/{h=$2} END{exit !(wd==150 && h==170)}' && character=$w
  done
  [ -n "${character:-}" ]
}
wait_for 15 zeppik_found || fail "zeppik did not start"
STARTED+=($pid)
wait_for 15 character_found || fail "no character window"

line="This desktop won't let me move my own windows, so I'll stay here."
said_here() { grep -qF "$line" "$T/home/spoken" 2>/dev/null; }
wait_for 20 said_here
grep -qF "$line" "$T/home/spoken" 2>/dev/null || fail "the character did not say why it stays: $(cat "$T/home/spoken" 2>/dev/null)"
[ "$(grep -cF "$line" "$T/home/spoken")" = 1 ] || fail "the line was said more than once"
echo "said: $line"

# The character stays put: its window is where it was ten seconds later.
at() { x xwininfo -id "$character" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }
first=$(at)
sleep 10
[ "$(at)" = "$first" ] || fail "the character's window moved from $first to $(at)"

# No window of the program covers the display; the ones that are not the app window never ask for the keyboard.
echo "windows of zeppik under sway:"
for w in $(x xdotool search --all --pid "$pid" --name '' 2>/dev/null); do
  info=$(x xwininfo -id "$w" 2>/dev/null) || continue
  grep -q "Map State: IsViewable" <<<"$info" || continue
  name=$(awk -F'"' '/xwininfo: Window id/{print $2}' <<<"$info")
  size=$(awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}' <<<"$info")
  echo "  $w \"$name\" $size"
  if [ "$name" != "Talk to Zeppik" ]; then
    read -r ww hh <<<"${size/x/ }"
    [ "$ww" -ge 1400 ] && [ "$hh" -ge 850 ] && fail "\"$name\" covers the display ($size)"
  fi
  # The character's window takes the keyboard for its own keys; the app window for the chat; no other one.
  if [ "$name" != "Talk to Zeppik" ] && [ "$w" != "$character" ]; then
    x xprop -id "$w" WM_HINTS | grep -q "Client accepts input or input focus: False" ||
      fail "\"$name\" asks for the keyboard: $(x xprop -id "$w" WM_HINTS)"
  fi
done
# And sway itself keeps the keyboard on the character (it asks for it at start) or the app window, never on a bubble,
# card or the bench.
focused=$(as_user SWAYSOCK="$(ls "$T"/run/sway-ipc.*.sock | head -n1)" swaymsg -t get_tree -r | python3 -c '
import json, sys
def walk(n):
    if n.get("focused"):
        print(n.get("name") or "")
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))')
echo "sway's keyboard focus: \"$focused\""
case "$focused" in
  "Zeppik" | "Talk to Zeppik" | "HEADLESS-1" | "1") ;;
  *) fail "sway gave the keyboard to \"$focused\"" ;;
esac

# The chat works: with sway's focus put on the app window (as a click would), a reminder typed into its input fires.
sway_msg() { as_user SWAYSOCK="$(ls "$T"/run/sway-ipc.*.sock | head -n1)" swaymsg "$@"; }
app=$(x xdotool search --all --pid "$pid" --name '^Talk to Zeppik$' 2>/dev/null | head -n1)
[ -n "$app" ] || fail "no app window"
sway_msg "[title=\"^Talk to Zeppik\$\"] focus" >/dev/null || fail "sway would not focus the app window"
sleep 0.5
sway_app_place
sway_type_line "remind me to stretch in 3 seconds"
fired() { grep -qi "stretch" "$T/home/spoken" 2>/dev/null; }
wait_for 20 fired || fail "the reminder typed into the chat under sway never fired: $(tr '\n' ' ' <"$T/home/spoken")"
echo "the chat took a reminder under sway and it fired: $(grep -i stretch "$T/home/spoken" | tail -n1)"

# "make it snow": sway would hand a display-wide window every click and the keyboard, so none opens; the character
# says once why the effect is left out, and the chat goes on.
send_line() { sway_type_line "$1"; }
send_line "make it snow"
left_out="This desktop won't let clicks pass through a window over the whole screen, so I'll leave that out here."
told() { grep -qF "$left_out" "$T/home/spoken" 2>/dev/null; }
# Seated at home (where it may have gone by itself) the character sees the snow in its home's own window, and nothing
# is left out; it says the home's snow line instead.
at_home_snow() { told || grep -qE "^Snow! Brr+, so cozy here" "$T/home/spoken" 2>/dev/null; }
wait_for 15 at_home_snow || fail "no word on the left-out snow: $(tr '\n' ' ' <"$T/home/spoken")"
for _ in $(seq 1 30); do
  for w in $(x xdotool search --all --pid "$pid" --name '^Zeppik weather$' 2>/dev/null); do
    x xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && fail "a weather window opened under sway"
  done
  sleep 0.1
done
send_line "make it snow"
sleep 3
if ! told; then
  echo "snow under sway: the character was at home and saw it there, and no weather window opened"
  exit 0
fi
[ "$(grep -cF "$left_out" "$T/home/spoken")" = 1 ] || fail "the left-out line was said more than once"
echo "snow under sway: no weather window, and the character said once: $left_out"
exit 0
