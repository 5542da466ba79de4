#!/usr/bin/env bash
# End-to-end runs of the shows through the real program under Xvfb with openbox:
#   events  "rocket launch" typed into the app window's chat raises the launch pad on a "Zeppik rocket" stage window
#           and the character says its first line; the right-click menu's "Stop the show" ends it at once (the
#           stage goes, no countdown is said). Then "throw a stone": the stone flies over a "Zeppik stone" overlay
#           and cracks the screen ("Uh oh..."); "Stop the show" ends that at once too.
#   bmx     "bmx show" lays the course out on a "Zeppik BMX" overlay and the character rides it, over the tops of
#           two other programs' windows (xmessage), to its score line.
#   bandit  "catch the bandit" sends a bandit in on a "Zeppik bandit" window of his own size; the character spots
#           him ("Hey! Stop, thief!") and he runs off; "Stop the show" ends the chase at once.
#   stage   "rock concert": a press on the deck and a drag toward the display's middle moves the stage, the
#           character on it along.
#   swing   two other programs' windows stand on the display; "zeppik swing" sends the character in its suit from the
#           top of the one to the top of the other on a "Zeppik swing" overlay; "Stop the show" ends it at once.
#   countdown  "rocket launch" to its countdown: the character says "T-minus ten..." in its bubble over the stage while
#           the stage's "T-minus" banner counts down; the banner is seen whole, clear of the bubble.
#   under   "rocket launch" with the app window left over the pad: while the show runs the app window stacks as an
#           ordinary window beneath the stage, so the countdown banner where it stands is seen whole; the Stop button
#           of its notice strip is still reached through the stage and ends the show; then the app window floats
#           above the other windows again.
#   cannonball  "human cannonball" to the character's landing in the net: its landing line in the bubble over the net,
#           the show's title banner over the net is seen whole, clear of the bubble.
# Screenshots of the stages are kept.
# Usage: acts2_e2e.sh <path to zeppik> <folder for the screenshots> <case>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
CASE=${3:-events}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import xmessage
e2e_start_desktop "$CASE"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"

# A recording stand-in for the speech tool: each spoken text is appended to a file.
mkdir -p "$T/bin"
printf '#!/bin/sh\ncat >>"%s/spoken"\nprintf "\\n" >>"%s/spoken"\n' "$T" "$T" >"$T/bin/espeak-ng"
chmod +x "$T/bin/espeak-ng"
export PATH="$T/bin:$PATH"

send() { send_to_chat "$1"; }

# spoken TEXT [SECONDS]: waits until the speech tool was given TEXT (in any case: the speech text is its own).
spoken() {
  local n=$(( ${2:-10} * 10 ))
  for _ in $(seq 1 "$n"); do
    grep -qiF "$1" "$T/spoken" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# stop_the_show NAME: a right-click on the character opens its menu; while a show runs its sixth row is "Stop the
# show" (after "Open chat", "Tasks", "Remind me...", "Start a timer" and "Focus for 25 minutes"), and the menu is
# twelve rows and two separators high (374 points). The pointer goes onto that row (menu_on_figure) and clicks it.
stop_the_show() {
  local menu mx my px py
  menu_on_figure "$root" "$pid" 374 5
  import -window "$menu" "$ARTIFACTS/acts2_menu_$1.png" 2>/dev/null
  xdotool mousedown 1; sleep 0.08; xdotool mouseup 1
  gone "$pid" '^Zeppik menu$' 3 || fail "the menu stayed open after Stop the show"
}

"$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
root=$(find_window "$pid" '^Zeppik$') || fail "no character window"
root=$(character_windows --pid "$pid" | head -n1)
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1.5

# on_top_of WINDOW: true while the character's feet (165 below its window's top, 75 in) stand on the window's top
# edge (its frame, title bar included, give or take 30 points).
on_top_of() {
  local wx wy ww wh cx cy cw ch
  read -r wx wy ww wh <<<"$(geometry "$1")"
  read -r cx cy cw ch <<<"$(geometry "$root")"
  local fx=$((cx + 75)) fy=$((cy + 165))
  [ "$fx" -ge "$wx" ] && [ "$fx" -le $((wx + ww)) ] && [ "$fy" -ge $((wy - 60)) ] && [ "$fy" -le $((wy + 10)) ]
}

# reach WINDOW SECONDS: waits until the character stands on that window's top.
reach() {
  for _ in $(seq 1 $(($2 * 10))); do
    on_top_of "$1" && return 0
    sleep 0.1
  done
  return 1
}

if [ "$CASE" = swing ]; then
  xmessage -name zeppik_left -geometry 400x300+150+430 "left" >/dev/null 2>&1 &
  STARTED+=($!)
  xmessage -name zeppik_right -geometry 420x300+900+400 "right" >/dev/null 2>&1 &
  STARTED+=($!)
  sleep 1
  left=$(xdotool search --sync --classname zeppik_left | head -n1)
  right=$(xdotool search --sync --classname zeppik_right | head -n1)
  [ -n "$left" ] && [ -n "$right" ] || fail "the two windows did not open"
  sleep 2.5  # the window list has them
  send "zeppik swing"
  spoken "ZEPPIK SWING!" 10 || fail "the swing did not start: $(cat "$T/spoken")"
  grep -q "Open some windows next time" "$T/spoken" && fail "the swing did not see the windows: $(cat "$T/spoken")"
  find_window "$pid" '^Zeppik swing$' 5 >/dev/null || fail "no swing overlay"
  # The nearest window first, then the other: watch both at once, since the character stays on the first for only
  # 8 to 11 seconds before it swings on.
  first=
  for _ in $(seq 1 200); do
    if on_top_of "$left"; then first=$left; second=$right; break; fi
    if on_top_of "$right"; then first=$right; second=$left; break; fi
    sleep 0.1
  done
  [ -n "$first" ] || fail "the character never stood on a window top"
  import -window root "$ARTIFACTS/acts2_swing_first.png" 2>/dev/null
  reach "$second" 25 || fail "the character did not swing over to the other window"
  import -window root "$ARTIFACTS/acts2_swing_second.png" 2>/dev/null
  stop_the_show swing
  gone "$pid" '^Zeppik swing$' 2 || fail "the swing overlay stayed after Stop the show"
  kill -0 "$pid" || fail "the program ended"
  echo "PASS: the swing goes from one window top to the other; Stop the show ends it at once"
  exit 0
fi

if [ "$CASE" = stage ]; then
  # The greetings first, so that the typing goes into a settled chat.
  spoken "to-do list" 20
  sleep 1
  send "rock concert"
  stage=$(find_window "$pid" '^Zeppik concert$' 10) || fail "no concert stage: $(cat "$T/spoken")"
  spoken "One, two, three, FOUR!" 25 || fail "the concert never began its first number: $(cat "$T/spoken")"
  sleep 0.5
  # The character stands on the deck's top (its feet 165 below its window's top); the deck is 40 deep and reaches
  # 270 to each side.
  read -r cx cy cw ch <<<"$(geometry "$root")"
  # The drag goes toward the middle of the display, where the stage has room to move.
  dir=1; [ $((cx + 75)) -gt 720 ] && dir=-1
  px=$((cx + 75 - 130 * dir)); py=$((cy + 165 + 20))
  xdotool mousemove --sync "$px" "$py"
  sleep 0.8  # over the deck the stage stops letting the pointer through
  import -window root "$ARTIFACTS/acts2_stage_hover.png" 2>/dev/null
  xdotool mousedown 1
  for k in $(seq 1 15); do
    xdotool mousemove --sync $((px + 20 * k * dir)) "$py"
    sleep 0.05
  done
  sleep 0.3
  xdotool mouseup 1
  moved=
  for _ in $(seq 1 15); do
    read -r nx ny nw nh <<<"$(geometry "$root")"
    [ $(((nx - cx) * dir)) -ge 240 ] && { moved=1; break; }
    sleep 0.1
  done
  [ -n "$moved" ] || fail "dragging the deck did not carry the stage and the character along ($cx to $nx)"
  import -window root "$ARTIFACTS/acts2_stage_dragged.png" 2>/dev/null
  stop_the_show stage
  kill -0 "$pid" || fail "the program ended"
  echo "PASS: a press and drag on the concert's deck moves the stage with the character on it"
  exit 0
fi

if [ "$CASE" = bandit ]; then
  # Another program's window whose top the bandit and the character may run over.
  xmessage -geometry 460x300+320+460 "desk" >/dev/null 2>&1 &
  STARTED+=($!)
  sleep 2.5  # the window list has it
  send "catch the bandit"
  bandit=$(find_window "$pid" '^Zeppik bandit$' 10) || fail "no bandit window: $(cat "$T/spoken")"
  read -r bx by bw bh <<<"$(geometry "$bandit")"
  [ "$bw" = 150 ] && [ "$bh" = 170 ] || fail "the bandit's window is ${bw}x${bh}, not his 150 by 170 box"
  spoken "Stop, thief!" 10 || fail "the character never spotted the bandit: $(cat "$T/spoken")"
  # He runs: his window moves away from where it was.
  moved=
  for _ in $(seq 1 100); do
    read -r nx ny nw nh <<<"$(geometry "$bandit")"
    [ "$nx" != "$bx" ] || [ "$ny" != "$by" ] && { moved=1; break; }
    sleep 0.1
  done
  [ -n "$moved" ] || fail "the bandit's window never moved"
  import -window root "$ARTIFACTS/acts2_bandit_chase.png" 2>/dev/null
  stop_the_show bandit
  gone "$pid" '^Zeppik bandit$' 3 || fail "the bandit stayed after Stop the show"
  kill -0 "$pid" || fail "the program ended"
  echo "PASS: the bandit comes at the chat's word, runs, and Stop the show ends the chase at once"
  exit 0
fi

# banner_box PPM_FILE: "left top right bottom count" of the pixels in the show's banner colour (its dark blue box),
# or nothing when fewer than 200 are seen.
banner_box() {
  python3 "$(dirname "$0")/aim_at.py" box 17 26 43 3 <"$1" | awk '$5 >= 200'
}

if [ "$CASE" = countdown ]; then
  send "rocket launch"
  spoken "Mission control, we're building a rocket!" 10 || fail "the rocket did not start: $(cat "$T/spoken" 2>/dev/null)"
  find_window "$pid" '^Zeppik rocket$' 5 >/dev/null || fail "no rocket stage window"
  # While the rocket is built the app window goes to the half of the display away from the pad, which stands by the
  # character, so that only the bubble is near the banner (the case "under" leaves it over the pad).
  read -r rx _ _ _ <<<"$(geometry "$root")"
  if [ "$rx" -lt 645 ]; then xdotool windowmove "$chat" 930 30 2>/dev/null; else xdotool windowmove "$chat" 0 30 2>/dev/null; fi
  spoken "T-minus ten" 20 || fail "the countdown did not start: $(cat "$T/spoken")"
  sleep 1.2
  bubble=$(find_window "$pid" '^Zeppik says$' 3) || fail "no speech bubble during the countdown"
  read -r bx by bw bh <<<"$(geometry "$bubble")"
  import -window root -depth 8 "$T/countdown.ppm" 2>/dev/null || fail "no screenshot of the countdown"
  convert "$T/countdown.ppm" "$ARTIFACTS/acts2_rocket_countdown.png" 2>/dev/null
  read -r l t r b n <<<"$(banner_box "$T/countdown.ppm")"
  [ -n "${n:-}" ] || fail "no countdown banner to be seen (the bubble at $bx,$by ${bw}x$bh)"
  if [ "$l" -lt $((bx + bw)) ] && [ "$r" -gt "$bx" ] && [ "$t" -lt $((by + bh)) ] && [ "$b" -gt "$by" ]; then
    fail "the countdown banner ($l,$t)-($r,$b) runs under the bubble ($bx,$by ${bw}x$bh)"
  fi
  kill -0 "$pid" || fail "the program ended"
  echo "PASS: the countdown banner ($l,$t)-($r,$b), $n pixels, shows clear of the bubble ($bx,$by ${bw}x$bh)"
  exit 0
fi

# floats WINDOW: true while the window manager keeps the window above the others.
floats() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_ABOVE; }

if [ "$CASE" = under ]; then
  spoken "to-do list" 20  # the greetings first, so that the typing goes into a settled chat
  sleep 1
  floats "$chat" || fail "the app window does not float above the other windows at start"
  send "rocket launch"
  spoken "Mission control, we're building a rocket!" 10 || fail "the rocket did not start: $(cat "$T/spoken" 2>/dev/null)"
  stage=$(find_window "$pid" '^Zeppik rocket$' 5) || fail "no rocket stage window"
  floats "$stage" || fail "the stage does not float above the other windows"
  # The app window goes over the pad, which stands by the character, with its top well above the banner's line
  # (302 above the floor).
  read -r rx _ _ _ <<<"$(geometry "$root")"
  read -r cx cy cw ch <<<"$(geometry "$chat")"
  ax=$((rx + 75 - cw / 2))
  [ "$ax" -lt 0 ] && ax=0
  [ $((ax + cw)) -gt 1440 ] && ax=$((1440 - cw))
  xdotool windowmove "$chat" "$ax" 240 2>/dev/null
  wait_for 3 bash -c "! xprop -id $chat _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE" ||
    fail "the app window stays above the others while the show runs"
  spoken "T-minus ten" 20 || fail "the countdown did not start: $(cat "$T/spoken")"
  sleep 1.2
  read -r cx cy cw ch <<<"$(geometry "$chat")"
  import -window root -depth 8 "$T/under.ppm" 2>/dev/null || fail "no screenshot of the countdown"
  convert "$T/under.ppm" "$ARTIFACTS/acts2_rocket_under_app_window.png" 2>/dev/null
  read -r l t r b n <<<"$(banner_box "$T/under.ppm")"
  [ -n "${n:-}" ] || fail "no countdown banner to be seen over the app window ($cx,$cy ${cw}x$ch)"
  # The banner stands where the app window is, and is seen whole: its two lines 52 high, "T-minus" and 26 wide.
  [ "$l" -ge "$cx" ] && [ "$r" -le $((cx + cw)) ] && [ "$t" -ge "$cy" ] && [ "$b" -le $((cy + ch)) ] ||
    fail "the banner ($l,$t)-($r,$b) is not where the app window is ($cx,$cy ${cw}x$ch): nothing was looked at"
  [ $((r - l)) -ge 60 ] && [ $((r - l)) -le 90 ] && [ $((b - t)) -ge 50 ] && [ $((b - t)) -le 54 ] ||
    fail "the banner ($l,$t)-($r,$b) is cut by the app window over it"
  # The notice strip's Stop button (red, at the top of the app window) is reached through the stage.
  read -r sx sy <<<"$(convert "$T/under.ppm" -crop 500x200+$cx+$cy +repage txt:- 2>/dev/null |
    awk -F'[,:() ]+' '/^[0-9]/ { r=$3; g=$4; b=$5; if (r > 170 && g < 110 && b < 110) { n++; sx += $1; sy += $2 } }
                      END { if (n > 20) printf "%d %d\n", sx / n, sy / n }')"
  [ -n "${sx:-}" ] || fail "no Stop button in the app window's notice strip"
  xdotool mousemove --sync $((cx + sx)) $((cy + sy))
  sleep 0.3
  xdotool click 1
  gone "$pid" '^Zeppik rocket$' 3 || fail "the Stop button under the stage did not end the show"
  grep -q "LIFTOFF" "$T/spoken" && fail "the rocket went on to its liftoff"
  wait_for 3 floats "$chat" || fail "the app window does not float above the others again after the show"
  sleep 0.5
  import -window root "$ARTIFACTS/acts2_rocket_under_after.png" 2>/dev/null
  kill -0 "$pid" || fail "the program ended"
  echo "PASS: under the stage while the rocket ran (banner ($l,$t)-($r,$b), $n pixels, over the app window at" \
    "$cx,$cy ${cw}x$ch), its Stop button reached through the stage, and above the others again after"
  exit 0
fi

if [ "$CASE" = cannonball ]; then
  send "human cannonball"
  find_window "$pid" '^Zeppik cannon' 10 >/dev/null || fail "no cannon stage window: $(cat "$T/spoken" 2>/dev/null)"
  wait_for 60 grep -qE "A perfect ten|What a landing|Made it to the net|Missed the net" "$T/spoken" ||
    fail "the character did not land: $(cat "$T/spoken")"
  bubble=$(find_window "$pid" '^Zeppik says$' 3) || fail "no speech bubble at the landing"
  read -r bx by bw bh <<<"$(geometry "$bubble")"
  # The app window goes to the half of the display away from the net, so that only the bubble is near the title.
  if [ "$bx" -lt 720 ]; then xdotool windowmove "$chat" 930 30 2>/dev/null; else xdotool windowmove "$chat" 0 30 2>/dev/null; fi
  sleep 0.8
  read -r bx by bw bh <<<"$(geometry "$bubble")"
  import -window root -depth 8 "$T/cannon.ppm" 2>/dev/null || fail "no screenshot of the landing"
  convert "$T/cannon.ppm" "$ARTIFACTS/acts2_cannon_landing.png" 2>/dev/null
  read -r l t r b n <<<"$(banner_box "$T/cannon.ppm")"
  [ -n "${n:-}" ] || fail "no title banner to be seen (the bubble at $bx,$by ${bw}x$bh)"
  if [ "$l" -lt $((bx + bw)) ] && [ "$r" -gt "$bx" ] && [ "$t" -lt $((by + bh)) ] && [ "$b" -gt "$by" ]; then
    fail "the title banner ($l,$t)-($r,$b) runs under the bubble ($bx,$by ${bw}x$bh)"
  fi
  kill -0 "$pid" || fail "the program ended"
  echo "PASS: the title banner ($l,$t)-($r,$b), $n pixels, shows clear of the bubble ($bx,$by ${bw}x$bh)"
  exit 0
fi

if [ "$CASE" = bmx ]; then
  send "bmx show"
  spoken "the BMX show! Ramps up!" 10 || fail "the BMX Show did not start: $(cat "$T/spoken")"
  # Two windows of another program whose tops the rider can jump onto (the ride reads the window list as it goes;
  # they open after the request so that they cover nothing the request needs).
  xmessage -geometry 420x300+250+480 "one" >/dev/null 2>&1 &
  STARTED+=($!)
  xmessage -geometry 460x300+820+430 "two" >/dev/null 2>&1 &
  STARTED+=($!)
  stage=$(find_window "$pid" '^Zeppik BMX$' 5) || fail "no BMX overlay"
  read -r sx sy sw sh <<<"$(geometry "$stage")"
  [ "$sw" = 1440 ] && [ "$sh" = 900 ] || fail "the overlay is ${sw}x${sh}, not the whole display"
  sleep 6
  import -window root "$ARTIFACTS/acts2_bmx_ride.png" 2>/dev/null || fail "no screenshot of the ride"
  spoken "Thank you, thank you! " 60 || fail "the ride ended without its score line: $(cat "$T/spoken")"
  grep -qE "Thank you, thank you! [0-9]+ points(\. What a show!|, a new personal best!)" "$T/spoken" ||
    fail "the score line is not as it should be: $(cat "$T/spoken")"
  gone "$pid" '^Zeppik BMX$' 3 || fail "the overlay stayed after the show"
  kill -0 "$pid" || fail "the program ended"
  echo "PASS: the BMX Show rides over the windows to its score line"
  exit 0
fi

# 1. The Rocket Launch: its pad rises on the character's display; "Stop the show" ends it before the countdown.
send "rocket launch"
spoken "Mission control, we're building a rocket!" 10 || fail "the rocket did not start: $(cat "$T/spoken" 2>/dev/null)"
stage=$(find_window "$pid" '^Zeppik rocket$' 5) || fail "no rocket stage window"
read -r sx sy sw sh <<<"$(geometry "$stage")"
[ "$sw" = 1440 ] && [ "$sh" = 900 ] || fail "the rocket stage is ${sw}x${sh}, not the whole display"
sleep 3.5  # walking to the pad, then building
import -window root "$ARTIFACTS/acts2_rocket.png" 2>/dev/null || fail "no screenshot of the rocket"
stop_the_show rocket
gone "$pid" '^Zeppik rocket$' 3 || fail "the rocket stage stayed after Stop the show"
grep -q "T-minus ten" "$T/spoken" && fail "the rocket went on to its countdown"
kill -0 "$pid" || fail "the program ended"
sleep 2  # the character falls back to the floor

# 2. The stone: the throw, the bounces and the crack on the overlay; "Stop the show" clears it at once.
send "throw a stone"
stage=$(find_window "$pid" '^Zeppik stone$' 10) || fail "no stone overlay: $(cat "$T/spoken")"
spoken "Uh oh" 14 || fail "the stone cracked nothing: $(cat "$T/spoken")"
sleep 0.6
import -window root "$ARTIFACTS/acts2_stone.png" 2>/dev/null || fail "no screenshot of the crack"
stop_the_show stone
gone "$pid" '^Zeppik stone$' 2 || fail "the stone overlay stayed after Stop the show"
grep -q "Good as new" "$T/spoken" && fail "the stone act went on after the stop"
kill -0 "$pid" || fail "the program ended"
echo "PASS: the rocket and the stone start from the chat and Stop the show ends each at once"
exit 0
