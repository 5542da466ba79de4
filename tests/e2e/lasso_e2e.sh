#!/usr/bin/env bash
# End-to-end run of the lasso from home under Xvfb with openbox: a terminal window of a stand-in program (named
# like xterm) stands to the right of the home; "go home" typed into the chat sends the character to its bench, and
# once it sits there "lasso xterm" makes it throw its lasso: the terminal is pulled closer to the home (read back
# with xwininfo) and the character says "Yeehaw! Reeled in XTerm!" (heard through a recording stand-in for the
# speech tool: the result is a passing remark, so it is spoken and shown in the bubble, not written to the chat).
# Asking for a desktop icon gets the Linux answer. A screenshot of the rope in flight is kept in the artifacts folder.
# Usage: lasso_e2e.sh <zeppik> <terminal stand-in> <artifacts folder>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
TERM_BIN=${2:?path to the terminal stand-in}
ARTIFACTS=${3:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop lasso
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"
e2e_record_speech

# frame_x WINDOW: the x of the window's frame (the window manager's frame included).
frame_x() {
  local x l
  read -r x _ _ _ <<<"$(geometry "$1")"
  read -r l _ <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')"
  echo $((x - ${l:-0}))
}

# Small enough that the character does not hop onto it to sit on its top.
"$TERM_BIN" -geometry 220x110+620+600 >/dev/null 2>&1 &
STARTED+=($!)
term=""
for _ in $(seq 1 100); do
  term=$(xdotool search --all --class '^XTerm$' 2>/dev/null | head -n1)
  [ -n "$term" ] && xwininfo -id "$term" 2>/dev/null | grep -q "IsViewable" && break
  sleep 0.05
done
[ -n "$term" ] || fail "the terminal window did not show"

start_and_send_home
read -r hx _ hw _ <<<"$(geometry "$home")"
before=$(frame_x "$term")
[ "$before" -gt $((hx + hw)) ] || fail "the terminal (x $before) is not right of the home (x $hx, width $hw)"

lasso_from_home "lasso xterm"
sleep 1.2
import -window root "$ARTIFACTS/lasso_e2e_in_flight.png" 2>/dev/null
said_aloud "Yeehaw! Reeled in XTerm!" 15 || fail "no result line: $(cat "$T/spoken")"
after=$(frame_x "$term")
pulled=$((before - after))
[ "$pulled" -ge 40 ] && [ "$pulled" -le 125 ] || fail "the terminal went from x $before to $after"
import -window root "$ARTIFACTS/lasso_e2e_reeled_in.png" 2>/dev/null

# Lassoing a desktop icon: there are none to reach on this desktop, and the character says so.
sleep 1
send_to_chat "lasso an icon"
said_aloud "desktop icons can't be lassoed on this desktop" 10 || fail "no answer about icons: $(cat "$T/spoken")"
[ "$(frame_x "$term")" = "$after" ] || fail "the terminal moved again"

w=$(root_window "$pid") || fail "no character window to quit"
press "$w" Escape
sleep 0.5
press "$w" Escape
wait_exit "$pid" 10
[ "$STATUS" = 0 ] || fail "double Esc ended with status $STATUS"
echo "PASS: from home the lasso pulled the terminal $pulled points closer and the character said so"
