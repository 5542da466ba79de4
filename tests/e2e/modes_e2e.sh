#!/usr/bin/env bash
# End-to-end run of Work mode through the real program under Xvfb with openbox: "work mode" typed into the chat
# seats the character at the "Zeppik desk" window (a screenshot with its screen lines and a glance card is kept), a
# drag moves the desk, after a restart in Work mode the desk comes back where it was left, and Companion mode
# picked in the app window's header puts it away.
# Usage: modes_e2e.sh <path to zeppik> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop
mkdir -p "$ARTIFACTS"
mem="$XDG_DATA_HOME/Zeppik/memory.txt"
title='^Talk to Zeppik$'
desk_title='^Zeppik desk$'

# say_in_chat PID TEXT: types the text into the app window's chat input and sends it.
say_in_chat() {
  local chat
  chat=$(find_window "$1" "$title" 10) || fail "no app window to type into"
  click_chat_input "$chat"
  type_slowly "$2"
  hold Return
}

# seated PID DESK: the character's window stands at its seat, (10, 125) from the desk's corner.
seated() {
  local root dx dy rx ry
  read -r dx dy _ _ <<<"$(geometry "$2")"
  for _ in $(seq 1 40); do
    root=$(find_window "$1" '^Zeppik$' 2) || return 1
    read -r rx ry _ _ <<<"$(geometry "$root")"
    if [ $((rx - dx - 10)) -ge -2 ] && [ $((rx - dx - 10)) -le 2 ] && [ $((ry - dy - 125)) -ge -2 ] &&
      [ $((ry - dy - 125)) -le 2 ]; then return 0; fi
    sleep 0.1
  done
  echo "character at $rx,$ry, desk at $dx,$dy"
  return 1
}

# quit_with_double_esc PID: two presses of Esc typed as a keyboard types them, into the character's window once it
# has the keyboard. (Keys sent straight to a window carry no time, and the toolkit's input method drops a second
# such press of the same key after the program has seen real typing.)
quit_with_double_esc() {
  local root
  root=$(find_window "$1" '^Zeppik$' 5) || fail "no character window to quit"
  for _ in 1 2; do
    focus_window "$root"
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$root" ] || fail "the character's window does not take the keyboard"
    xdotool keydown Escape
    sleep 0.25
    xdotool keyup Escape
    sleep 0.3
  done
  wait_exit "$1" 10
  [ "$STATUS" = 0 ] || fail "the program did not quit on a double Esc ($STATUS)"
}

# ---- 1. "work mode" seats the character at its desk ----
start_zeppik first
pid=$ZPID
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
app_window_shown "$pid"
sleep 1
say_in_chat "$pid" "work mode"
desk=$(find_window "$pid" "$desk_title" 10) || fail "\"work mode\" brought no desk window"
read -r dx dy dw dh <<<"$(geometry "$desk")"
[ "$dw" = 440 ] && [ "$dh" = 300 ] || fail "the desk window is ${dw}x${dh}, not 440x300"
seated "$pid" "$desk" || fail "the character is not seated at the desk"
grep -q '^mode = work$' "$mem" || fail "the mode switch did not write memory.txt at once"
# The boot line, the greeting and the first glance card (4 s after sitting down) are typed on the screen.
sleep 6
shot="$ARTIFACTS/desk_window.png"
import -window "$desk" "$shot" 2>"$T/import.err" || fail "no screenshot of the desk window"
colours=$(convert "$shot" -format %k info: 2>/dev/null)
[ "${colours:-0}" -gt 30 ] || fail "the desk screenshot looks empty ($colours colours)"

# ---- 2. a drag moves the desk ----
# Away from the app window, so that the chat stays clear of the desk and the seated character.
chat=$(find_window "$pid" "$title" 5) || fail "no app window"
read -r cx _ cw _ <<<"$(geometry "$chat")"
if [ $((cx + cw / 2)) -gt 720 ]; then tx=20; else tx=980; fi
# High up, but low enough that the seated character (above the desk's top) stays on the screen.
ty=200
# The app window (always on top) goes first, so that nothing covers the desk.
focus_window "$chat"
hold ctrl+w
gone "$pid" "$title" 5 || fail "Ctrl+W did not close the app window"
# Pressed on the desk's top (its drawn wood) and pulled there at a person's pace.
sx=$((dx + 260)) sy=$((dy + 209))
xdotool mousemove --sync "$sx" "$sy"
sleep 0.3
xdotool mousedown 1
for i in $(seq 1 20); do
  xdotool mousemove --sync $((sx + (tx - dx) * i / 20)) $((sy + (ty - dy) * i / 20))
  sleep 0.03
done
# The window manager follows the pointer a little behind it: the pointer rests at the end before letting go.
for _ in 1 2 3; do
  sleep 0.3
  xdotool mousemove --sync $((tx + 261)) $((ty + 209))
  xdotool mousemove --sync $((tx + 260)) $((ty + 209))
done
sleep 0.3
xdotool mouseup 1
sleep 1
read -r nx ny _ _ <<<"$(geometry "$desk")"
# (The window manager may hold it back a little at the screen's top edge.)
[ $((nx - tx)) -ge -30 ] && [ $((nx - tx)) -le 30 ] && [ $((ny - ty)) -ge -60 ] && [ $((ny - ty)) -le 60 ] ||
  fail "the drag left the desk at $nx,$ny (it was at $dx,$dy, pulled to $tx,$ty)"
seated "$pid" "$desk" || fail "the character did not move with the desk"
quit_with_double_esc "$pid"
saved=$(grep "^desk = " "$mem")
[ "$saved" = "desk = $nx,$ny" ] || fail "memory.txt holds [$saved] for the desk at $nx,$ny (it was at $dx,$dy)"

# ---- 3. after a restart the desk is where it was left ----
start_zeppik second
pid=$ZPID
desk=$(find_window "$pid" "$desk_title" 15) || fail "no desk window after the restart in Work mode"
sleep 1
read -r rx ry _ _ <<<"$(geometry "$desk")"
[ "$rx" = "$nx" ] && [ "$ry" = "$ny" ] || fail "the desk came back at $rx,$ry, not $nx,$ny"
seated "$pid" "$desk" || fail "the character is not seated after the restart"

# ---- 4. Companion mode puts the desk away: picked in the app window's header ----
app_window_shown "$pid"
sleep 1
chat=$(find_window "$pid" "$title" 5) || fail "no app window after the restart"
focus_window "$chat"
read -r cx cy _ _ <<<"$(geometry "$chat")"
xdotool mousemove --sync $((cx + 306)) $((cy + 27))
sleep 0.3
xdotool click 1
switched=0
for _ in $(seq 1 80); do
  grep -q '^mode = work$' "$mem" || { switched=1; break; }
  sleep 0.1
done
[ "$switched" = 1 ] || import -window "$(find_window "$pid" "$title" 2)" "$ARTIFACTS/modes_chat_failed.png" 2>/dev/null
[ "$switched" = 1 ] || fail "the Companion button did not switch the mode"
gone "$pid" "$desk_title" 5 || fail "Companion mode left the desk out"
quit_with_double_esc "$pid"
echo "PASS: work mode seats the character at the desk, a drag moves it, a restart keeps it, Companion mode puts it" \
  "away (screenshot in $ARTIFACTS)"
exit 0
