#!/usr/bin/env bash
# End-to-end run of the home under Xvfb with openbox: "go home" typed into the app window's chat shows the home
# window ("Zeppik Bench"); a drag with the mouse moves it; memory.txt keeps the place as "bench = x,y" with one
# decimal, and after a restart the home window stands where it was left. Screenshots are kept.
# Usage: homes_e2e.sh <path to zeppik> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop
mkdir -p "$ARTIFACTS"

send() { send_to_chat "$1"; }

quit() {
  local w
  w=$(root_window "$pid") || fail "no character window to quit"
  press "$w" Escape
  sleep 0.5
  press "$w" Escape
  wait_exit "$pid" 10
  [ "$STATUS" = 0 ] || fail "double Esc ended with status $STATUS"
}

mem="$XDG_DATA_HOME/Zeppik/memory.txt"

# ---- first run: go home, then drag the home ----
start_zeppik first
pid=$ZPID
root_window "$pid" >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1
send "go home"
home=$(find_window "$pid" '^Zeppik Bench$' 10) || fail "no home window after \"go home\""
read -r hx hy hw hh <<<"$(geometry "$home")"
[ "$hw" = 190 ] && [ "$hh" = 150 ] || fail "the bench window is ${hw}x${hh}, not 190x150"
import -window root "$ARTIFACTS/homes_e2e_before_drag.png" 2>/dev/null

# The sign of the bench, well inside its drawn part (the scene is mirrored on the right half of the display).
if [ $((hx + hw / 2)) -lt 720 ]; then gx=$((hx + 128)); else gx=$((hx + hw - 128)); fi
gy=$((hy + 86))
xdotool mousemove --sync "$gx" "$gy"
sleep 0.6
xdotool mousedown 1
sleep 0.3
for step in $(seq 1 15); do
  xdotool mousemove --sync $((gx + 20 * step)) "$gy"
  sleep 0.05
done
sleep 0.3
xdotool mouseup 1
sleep 1.5
read -r nx ny _ _ <<<"$(geometry "$home")"
[ $((nx - hx)) -ge 200 ] || fail "the home window moved from $hx to $nx only"
import -window root "$ARTIFACTS/homes_e2e_after_drag.png" 2>/dev/null
quit
grep -Eq '^bench = -?[0-9]+\.[0-9],-?[0-9]+\.[0-9]$' "$mem" || fail "memory.txt has no one-decimal bench: $(grep '^bench' "$mem")"

# ---- second run: the home stands where it was left ----
start_zeppik second
pid=$ZPID
root_window "$pid" >/dev/null || fail "no character window the second time"
home=$(find_window "$pid" '^Zeppik Bench$' 15) || fail "no home window after the restart"
sleep 1
read -r rx ry _ _ <<<"$(geometry "$home")"
[ $((rx - nx)) -le 2 ] && [ $((nx - rx)) -le 2 ] || fail "after the restart the home is at $rx, not $nx ($(grep "^bench" "$mem"))"
[ $((ry - ny)) -le 2 ] && [ $((ny - ry)) -le 2 ] || fail "after the restart the home is at y $ry, not $ny"
quit
echo "PASS: go home shows the bench; a drag moves it, saved with one decimal, and it stays after a restart"
