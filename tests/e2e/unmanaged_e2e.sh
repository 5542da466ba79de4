#!/usr/bin/env bash
# End-to-end run of the character's window left to the program by the window manager, under Xvfb with openbox.
# Usage: unmanaged_e2e.sh <path to zeppik> <folder for the screenshots> <bare|comp>
#   comp runs xcompmgr beside openbox.
# The window carries no frame (override-redirect); a terminal raised over it goes beneath it again; on another
# workspace it is gone and back on its own; under a focused full-screen terminal it is gone and back once another
# window has the focus; a drag still moves it and a key pressed after a click still reaches it. The weather's window
# (snow asked for at the start, falling through the run) and the home's (the character sent home at the start) are
# kept in the same way, the home always beneath the character.
# Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
CASE=${3:?bare or comp}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import xterm
[ "$CASE" = comp ] && e2e_require_tools xcompmgr
e2e_start_desktop "unmanaged $CASE"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"
printf 'calm_start = true\n' >>"$XDG_DATA_HOME/Zeppik/memory.txt"
xdotool set_num_desktops 2 2>/dev/null
if [ "$CASE" = comp ]; then
  xcompmgr >"$T/xcompmgr.log" 2>&1 &
  STARTED+=($!)
  sleep 0.5
fi

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
# until SECONDS COMMAND...: true once the command holds (checked every 50 ms).
until_true() {
  local limit=$1
  shift
  for _ in $(seq 1 $((limit * 20))); do "$@" && return 0; sleep 0.05; done
  return 1
}
not_viewable() { ! viewable "$1"; }
# top_of WINDOW: the root's child holding the window (its frame under the window manager).
top_of() {
  local w=$1 p
  for _ in $(seq 1 10); do
    p=$(xwininfo -id "$w" -tree 2>/dev/null | awk '/Parent window id/ {print $4}')
    [ -z "$p" ] && break
    if xwininfo -id "$p" 2>/dev/null | grep -q "(the root window)"; then break; fi
    w=$p
  done
  printf '%d\n' "$w"
}
# above A B: window A lies above window B among the root's children (their frames; xwininfo lists them top first).
above() {
  local a b id n=0 ia=0 ib=0
  a=$(top_of "$1")
  b=$(top_of "$2")
  for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    n=$((n + 1))
    [ "$((id))" = "$a" ] && ia=$n
    [ "$((id))" = "$b" ] && ib=$n
  done
  [ "$ia" -gt 0 ] && [ "$ib" -gt 0 ] && [ "$ia" -lt "$ib" ]
}
shot() { import -window root -crop "${2}x${3}+${4}+${5}" "$ARTIFACTS/unmanaged_${CASE}_$1.png" 2>/dev/null; }

start_zeppik zeppik
W=$(root_window "$ZPID" 20) || fail "no character window"
app_window_shown "$ZPID"
A=$(find_window "$ZPID" '^Talk to ' 10) || fail "no app window"
chat_send "$A" "make it snow"
S=$(find_window "$ZPID" '^Zeppik weather$' 15) || fail "no weather window"
xwininfo -id "$S" | grep -q "Override Redirect State: yes" || fail "the weather's window is managed"
chat_send "$A" "go home"
H=$(find_window "$ZPID" '^Zeppik Bench$' 15) || fail "no home window"
unmanaged "$H" || fail "the home's window is managed"
xdotool windowactivate --sync "$A" >/dev/null 2>&1
sleep 0.3
hold ctrl+w
until_true 5 not_viewable "$A" || fail "Ctrl+W did not close the app window"
sleep 3

xwininfo -id "$W" | grep -q "Override Redirect State: yes" || fail "the character's window is managed"
read -r cx cy cw ch <<<"$(geometry "$W")"

# ---- a terminal raised over the character goes beneath it again ----
xterm -geometry 60x20+$((cx - 100))+$((cy - 200)) -title "raised terminal" -bg '#2050c0' >/dev/null 2>&1 &
STARTED+=($!)
X=$(until_true 10 xdotool search --name '^raised terminal$' >/dev/null && xdotool search --name '^raised terminal$' | head -n1)
[ -n "$X" ] || fail "no terminal"
until_true 10 viewable "$X" || fail "the terminal did not show"
xdotool windowactivate --sync "$X" >/dev/null 2>&1
xdotool windowraise "$X" 2>/dev/null
until_true 5 above "$W" "$X" || fail "the character stayed beneath the raised terminal"
until_true 5 above "$S" "$X" || fail "the weather stayed beneath the raised terminal"
until_true 5 above "$H" "$X" || fail "the home stayed beneath the raised terminal"
above "$W" "$H" || fail "the home came back above the character"
sleep 0.5
read -r cx cy cw ch <<<"$(geometry "$W")"
shot over_terminal 400 400 $((cx > 150 ? cx - 150 : 0)) $((cy > 200 ? cy - 200 : 0))
# A click on the terminal raises it again: the character comes back above it.
read -r xx xy xw xh <<<"$(geometry "$X")"
xdotool mousemove --sync $((xx + 20)) $((xy + 20)) click 1
sleep 0.3
until_true 5 above "$W" "$X" || fail "the character stayed beneath the terminal raised by a click"
until_true 5 above "$H" "$X" || fail "the home stayed beneath the terminal raised by a click"
above "$W" "$H" || fail "the home came back above the character after a click"

# ---- another workspace ----
xdotool set_desktop 1
until_true 5 not_viewable "$W" || fail "the character showed on another workspace"
until_true 5 not_viewable "$S" || fail "the weather showed on another workspace"
until_true 5 not_viewable "$H" || fail "the home showed on another workspace"
sleep 0.5
viewable "$W" && fail "the character came back on another workspace"
shot other_workspace 400 400 $((cx > 150 ? cx - 150 : 0)) $((cy > 200 ? cy - 200 : 0))
xdotool set_desktop 0
until_true 5 viewable "$W" || fail "the character did not come back to its workspace"
until_true 5 viewable "$S" || fail "the weather did not come back to its workspace"
until_true 5 viewable "$H" || fail "the home did not come back to its workspace"
until_true 5 above "$W" "$X" || fail "the character came back beneath the terminal"
above "$W" "$H" || fail "the home came back to its workspace above the character"

# ---- a focused full-screen window ----
xterm -fullscreen -title "full-screen terminal" -bg '#208040' >/dev/null 2>&1 &
FPID=$!
STARTED+=($FPID)
F=$(until_true 10 xdotool search --name '^full-screen terminal$' >/dev/null && xdotool search --name '^full-screen terminal$' | head -n1)
[ -n "$F" ] || fail "no full-screen terminal"
until_true 10 viewable "$F" || fail "the full-screen terminal did not show"
xdotool windowactivate --sync "$F" >/dev/null 2>&1
until_true 5 not_viewable "$W" || fail "the character showed over a focused full-screen window"
until_true 5 not_viewable "$S" || fail "the weather showed over a focused full-screen window"
until_true 5 not_viewable "$H" || fail "the home showed over a focused full-screen window"
shot under_fullscreen 400 400 $((cx > 150 ? cx - 150 : 0)) $((cy > 200 ? cy - 200 : 0))
# Another window takes the focus: the character comes back.
xdotool windowminimize --sync "$F" 2>/dev/null || kill "$FPID"
xdotool windowactivate --sync "$X" >/dev/null 2>&1
until_true 5 viewable "$W" || fail "the character did not come back after the full-screen window lost the focus"
until_true 5 viewable "$S" || fail "the weather did not come back after the full-screen window lost the focus"
until_true 5 viewable "$H" || fail "the home did not come back after the full-screen window lost the focus"
until_true 5 above "$W" "$X" || fail "the character came back beneath the terminal"
kill "$FPID" 2>/dev/null

# ---- input: a drag moves it, a key after a click reaches it ----
sleep 1
# A walking character may step away from the point read: a few tries.
moved=0
for _ in 1 2 3; do
  read -r cx cy cw ch <<<"$(geometry "$W")"
  read -r fx fy _ <<<"$(figure_offset "$W")"
  xdotool mousemove --sync $((cx + fx)) $((cy + fy)) mousedown 1
  for i in $(seq 1 20); do xdotool mousemove $((cx + fx + 15 * i)) $((cy + fy - 4 * i)); sleep 0.03; done
  sleep 0.3
  read -r dx dy dw dh <<<"$(geometry "$W")"
  xdotool mouseup 1
  [ $((dx - cx)) -gt 200 ] && { moved=1; break; }
  sleep 2
done
[ "$moved" = 1 ] || fail "a drag did not move the character ($cx -> $dx)"
sleep 3
[ "$(xdotool getwindowfocus 2>/dev/null)" = "$W" ] || fail "the character's window did not take the keyboard on a click"
read -r cx cy cw ch <<<"$(geometry "$W")"
shot after_drag 400 400 $((cx > 150 ? cx - 150 : 0)) $((cy > 200 ? cy - 200 : 0))
echo "PASS: unmanaged $CASE"
