#!/usr/bin/env bash
# End-to-end runs of what the app window shows while something happens out of sight, through the real program under
# Xvfb with openbox:
#   replies  the chat scrolled up as a line comes (a reminder falling due): the view stays where it is and a sign at
#            its foot tells of the line (nothing else on the page changes); a click on the sign takes the view to the
#            end
#   account  "Create account" clicked with a server that never answers: at once the button is disabled with its
#            busy label and a spinner that turns; the server's silence ends in the error, scrolled into view
# Screenshots are kept in the artifacts folder. Usage: feedback_e2e.sh <zeppik> <folder for the screenshots> <case>.
# Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
CASE=${3:?case}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import convert compare python3
e2e_start_desktop "$CASE"
mkdir -p "$ARTIFACTS"
e2e_speech_stand_in

# The maker's server: one that takes each request and says nothing for 4 seconds.
python3 "$(dirname "$0")/silent_server.py" "$T/port" "$T/requests" 4 >"$T/server.out" 2>"$T/server.err" &
STARTED+=($!)
for _ in $(seq 1 100); do [ -s "$T/port" ] && break; sleep 0.05; done
[ -s "$T/port" ] || fail "the stand-in server did not start"
export ZEPPIK_MAKER_API="http://127.0.0.1:$(cat "$T/port")"

"$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1.5
read -r cx cy cw ch <<<"$(geometry "$chat")"

shot() { timeout 20 import -window "$chat" "$ARTIFACTS/$1.png" 2>"$T/import.err" || fail "no screenshot $1"; }
# differing FIRST SECOND [GEOMETRY]: how many pixels differ between two screenshots (in that part of them).
differing() {
  local a="$ARTIFACTS/$1.png" b="$ARTIFACTS/$2.png"
  if [ -n "${3:-}" ]; then
    convert "$a" -crop "$3" +repage "$T/a.png"; convert "$b" -crop "$3" +repage "$T/b.png"
    a="$T/a.png" b="$T/b.png"
  fi
  compare -metric AE -fuzz 4% "$a" "$b" null: 2>&1 | cut -d' ' -f1
}
# box_of FIRST SECOND W H X Y: "w h x y" of the box round every pixel that differs between two screenshots in that
# part of them (x and y in the whole window).
box_of() {
  convert "$ARTIFACTS/$1.png" -crop "$3x$4+$5+$6" +repage "$T/a.png"
  convert "$ARTIFACTS/$2.png" -crop "$3x$4+$5+$6" +repage "$T/b.png"
  compare -fuzz 4% -highlight-color black -lowlight-color white "$T/a.png" "$T/b.png" "$T/diff.png" 2>/dev/null
  convert "$T/diff.png" -format '%@' info: | tr 'x+' '  ' | awk -v x="$5" -v y="$6" '{print $1, $2, $3 + x, $4 + y}'
}

case "$CASE" in
  replies)
    # A conversation longer than the view.
    for i in 1 2 3 4 5 6; do
      n=$(grep -c . "$T/spoken" 2>/dev/null || echo 0)
      chat_send "$chat" "tell me a joke"
      for _ in $(seq 1 100); do [ "$(grep -c . "$T/spoken" 2>/dev/null || echo 0)" -gt "$n" ] && break; sleep 0.1; done
    done
    # A reminder due soon: its line comes while the view is up. (A line sent from the field takes the view to the
    # end, so the reply to one is seen at once.) Its answer is waited for by its own words: a joke's line spoken late
    # on a loaded machine is not it. The reminder falls due 20 s on, well after the view is up and its shot taken.
    n=$(grep -ci "remind you in" "$T/spoken")
    chat_send "$chat" "remind me in 20 seconds to stretch"
    for _ in $(seq 1 100); do [ "$(grep -ci "remind you in" "$T/spoken")" -gt "$n" ] && break; sleep 0.1; done
    sleep 2
    # The wheel over the transcript scrolls it up.
    xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch / 2))
    for _ in $(seq 1 40); do xdotool click 4; sleep 0.02; done
    sleep 1
    shot feedback_replies_scrolled_up
    # The reminder's own line (the character may say something else meanwhile, a "hup" as it jumps up, say).
    n=$(grep -ci stretch "$T/spoken")
    for _ in $(seq 1 300); do [ "$(grep -ci stretch "$T/spoken")" -gt "$n" ] && break; sleep 0.1; done
    [ "$(grep -ci stretch "$T/spoken")" -gt "$n" ] || fail "no reminder line while the view was up"
    xdotool mousemove --sync $((cx + cw - 5)) $((cy + 120))  # out of the way of the sign
    sleep 1
    shot feedback_replies_sign
    # Only the sign is new: the lines in view stayed where they were. (Compared: the transcript's view, without its
    # scroll bar, which shrinks as the transcript grows, and without the field's blinking cursor below it.)
    read -r bw bh bx by <<<"$(box_of feedback_replies_scrolled_up feedback_replies_sign $((cw - 24)) $((ch - 170)) 0 100)"
    [ -n "${bw:-}" ] && [ "$bw" -gt 40 ] || fail "no sign of the reply that came out of sight"
    [ "$bw" -lt 220 ] && [ "$bh" -lt 50 ] && [ "$by" -gt $((ch / 2)) ] \
      || fail "more than a sign at the foot changed (the box of changes: ${bw}x${bh} at $bx,$by)"
    # A click on the sign takes the view to the end: the wheel finds nothing further down.
    click_in "$chat" $((bx + bw / 2)) $((by + bh / 2))
    xdotool mousemove --sync $((cx + cw - 5)) $((cy + 120))
    sleep 1
    shot feedback_replies_read
    [ "$(differing feedback_replies_sign feedback_replies_read)" -gt 1000 ] || fail "a click on the sign did not move the view"
    xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch / 2))
    for _ in $(seq 1 20); do xdotool click 5; sleep 0.02; done
    xdotool mousemove --sync $((cx + cw - 5)) $((cy + 120))
    sleep 1
    shot feedback_replies_wheel_down
    # The header's status line may change; the page under it may not.
    [ "$(differing feedback_replies_read feedback_replies_wheel_down "${cw}x$((ch - 170))+0+100")" -lt 50 ] \
      || fail "after the sign's click the view was not at the end"
    echo "PASS: a reply out of sight shows a sign at the foot of the chat; a click on it shows the end"
    ;;
  account)
    focus_window "$chat"
    click_in "$chat" $((cw - 12 - 15 - 32)) 78  # the Account button of the tab row
    click_in "$chat" 240 262
    xdotool type --delay 60 -- "Ana Lee"; hold Tab
    xdotool type --delay 60 -- "ana@example.com"; hold Tab
    xdotool type --delay 60 -- "a long password"; hold Tab
    xdotool type --delay 60 -- "a long password"
    sleep 0.3
    shot feedback_account_filled
    # The form's button, clicked with the pointer.
    click_in "$chat" 108 489
    shot feedback_account_busy
    sleep 0.3
    shot feedback_account_busy_later
    grep -q '^POST /zeppik/v1/signup' "$T/requests" || fail "the click on Create account sent nothing: $(cat "$T/requests")"
    # At once the button changed (its busy label, disabled), and the spinner after it turns while the server is silent.
    [ "$(differing feedback_account_filled feedback_account_busy 200x40+20+470)" -gt 100 ] \
      || fail "Create account shows no sign of the request"
    [ "$(differing feedback_account_busy feedback_account_busy_later 36x40+186+470)" -gt 5 ] \
      || fail "the spinner does not turn while the request is out"
    # The silence ends in the error, all of it in view without the user scrolling.
    red_box() { convert "$1" -fuzz 12% -fill white +opaque '#CE4444' -format '%@' info: 2>/dev/null | tr 'x+' '  '; }
    for _ in $(seq 1 100); do
      timeout 20 import -window "$chat" "$T/now.png" 2>/dev/null
      read -r ew _ <<<"$(red_box "$T/now.png")"
      [ "${ew:-0}" -gt 100 ] && break
      sleep 0.1
    done
    sleep 0.5
    shot feedback_account_error
    read -r ew eh ex ey <<<"$(red_box "$ARTIFACTS/feedback_account_error.png")"
    [ "${ew:-0}" -gt 100 ] || fail "no error after the server's silence"
    [ "$((ey + eh))" -le $((ch - 6)) ] && [ "$eh" -ge 24 ] \
      || fail "the error is not all in view (its box ${ew}x${eh} at $ex,$ey in a window $ch high)"
    echo "PASS: Create account shows its work at once and its error in view"
    ;;
  *) fail "no case $CASE" ;;
esac
