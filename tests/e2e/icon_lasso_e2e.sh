#!/usr/bin/env bash
# End-to-end run of the icon lasso on a real xfdesktop under Xvfb with openbox (a private session bus where
# xfconfd starts on demand): the desktop folder holds notes.txt, placed by xfdesktop's position file right of the middle
# of the screen (clear of the app window). "go home" sends the character to its bench; "lasso an icon" makes it throw: xfdesktop's file
# then holds the icon at another cell while the rope holds it (a screenshot in flight is kept), the character says
# "Yeehaw! Wrangled notes.txt! ...I'll put it back." (heard through a recording stand-in for the speech tool), and
# the icon is back in its cell.
# Usage: icon_lasso_e2e.sh <zeppik> <artifacts folder>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import dbus-daemon xfconf-query xfdesktop xdg-user-dir
E2E_SCREEN=1440x900x24 e2e_start_desktop icon_lasso
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"
e2e_record_speech
e2e_session_bus
export XDG_CURRENT_DESKTOP=XFCE

mkdir -p "$HOME/Desktop"
echo "notes" >"$HOME/Desktop/notes.txt"
# The icon area is the screen less xfdesktop's margin of 8 on each side; the icon stands in row 3, column 10.
rcdir="$XDG_CONFIG_HOME/xfce4/desktop"
rc="$rcdir/icons.screen0-1424x884.rc"
mkdir -p "$rcdir"
printf '[xfdesktop-version-4.10.3+-rcfile_format]\n4.10.3+=true\n\n[%s]\nrow=3\ncol=10\n\n' "$HOME/Desktop/notes.txt" >"$rc"
ln -s "$rc" "$rcdir/icons.screen.latest.rc"
cell() { sed -n "/^\[${HOME//\//\\/}\/Desktop\/notes.txt\]/,/^\[/p" "$rc" | grep -E '^(row|col)=' | tr '\n' ' '; }
start_cell=$(cell)
[ "$start_cell" = "row=3 col=10 " ] || fail "the position file reads $start_cell"

xfdesktop >"$T/xfdesktop.err" 2>&1 &
STARTED+=($!)
sleep 3
[ "$(cell)" = "$start_cell" ] || fail "xfdesktop moved the icon to $(cell)"
import -window root "$ARTIFACTS/icon_lasso_before.png" 2>/dev/null

start_and_send_home

lasso_from_home "lasso an icon"
# The app window out of the way, so the screenshot shows where the icon lands.
xdotool windowminimize "$chat" 2>/dev/null

# The icon leaves 2.2 s after the throw and waits 2.5 s at the far end of the rope.
moved=""
for _ in $(seq 1 80); do
  c=$(cell)
  if [ "$c" != "$start_cell" ]; then moved=$c; break; fi
  sleep 0.1
done
[ -n "$moved" ] || fail "the icon never left its cell"
# In the pause at the rope's far end.
sleep 1.2
held=$(cell)
import -window root "$ARTIFACTS/icon_lasso_in_flight.png" 2>/dev/null
[ "$held" != "$start_cell" ] || fail "the icon was back before the pause was over"
# Spoken, the line's dots are a pause.
said_aloud "Yeehaw! Wrangled notes.txt!" 20 && said_aloud "I'll put it back." 1 || fail "no result line: $(cat "$T/spoken")"
[ "$(cell)" = "$start_cell" ] || fail "the icon was left at $(cell)"
sleep 1
import -window root "$ARTIFACTS/icon_lasso_back.png" 2>/dev/null
kill -0 "$pid" || fail "the program ended"
echo "PASS: the lasso took notes.txt from $start_cell by way of $moved to $held and put it back"
