#!/usr/bin/env bash
# End-to-end runs of the companions through the real program under Xvfb with openbox.
#   ball    the L key on the character's window brings out the 30 by 30 "Zeppik ball" window; L again puts it away.
#   pet     "get a cat" in the chat brings the "Zeppik pet" window and "send the cat away" removes it; "get a dog"
#           brings a 130 by 124 one; after a quit memory.txt keeps the dog, and the next start brings it back.
#   friend  "invite a friend" brings Max's 150 by 170 "Zeppik friend" window; "bye max" sends him off the screen.
#   lines   the app window stretched across the floor over the companions' heads: the dog's greeting and Max's
#           goodbye each show in their own window ("Zeppik pet says", "Zeppik friend says") clear of the app window,
#           their pixels seen on the screen.
#   hide    "hide and seek" with a window to hide behind: the character counts, hides at its edge, and a click on
#           it finds it ("You found me! Hehe!").
# Screenshots are kept. Usage: companions_e2e.sh <path to zeppik> <click target helper> <screenshot folder> <case>.
# Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
TARGET=${2:?path to the click target helper}
ARTIFACTS=${3:?folder for the screenshots}
CASE=${4:?ball, pet, friend, lines or hide}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop "companions $CASE"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"
e2e_record_speech
mem="$XDG_DATA_HOME/Zeppik/memory.txt"

# size_is WINDOW W H: the window's client area is W by H.
size_is() {
  local w h
  read -r _ _ w h <<<"$(geometry "$1")"
  [ "$w" = "$2" ] && [ "$h" = "$3" ]
}

start() {
  start_zeppik "$1"
  pid=$ZPID
  root=$(find_window "$pid" '^Zeppik$') || fail "no character window"
  chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
  sleep 1
}

# click_character: a click on the character's body, its window focused first.
click_character() {
  local x y w h
  root=$(find_window "$pid" '^Zeppik$' 5) || return 1
  read -r x y w h <<<"$(geometry "$root")"
  xdotool mousemove --sync $((x + 75)) $((y + 110)) 2>/dev/null
  sleep 0.1
  xdotool mousedown 1
  sleep 0.08
  xdotool mouseup 1
}

# frame_of WINDOW: "left top right bottom" of the window with its frame, on the screen.
frame_of() {
  local x y w h el er et eb
  read -r x y w h <<<"$(geometry "$1")"
  read -r el er et eb <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //; s/,/ /gp')"
  echo $((x - ${el:-0})) $((y - ${et:-0})) $((x + w + ${er:-0})) $((y + h + ${eb:-0}))
}

# line_seen NAME TITLE SHOT: the companion's line window TITLE shows off the app window, and its middle row shows
# the line on the screen (the pet's dark words, Max's white box); the screen kept as SHOT.png.
line_seen() {
  local name=$1 title=$2 shot=$3 w lx ly lw lh al at ar ab n=""
  w=$(find_window "$pid" "^$title\$" 10) || fail "no window for $name's line"
  # The line's own colours where its window is: white for Max's box, the pet's brown-black words (smoothed, so
  # within a few steps of it). A window can be mapped a moment before its first picture (a slow machine), and the
  # line stays 1.4 s: look again for a second.
  local want="60 50 40"
  [ "$name" = Max ] && want="255 255 255"
  for _ in $(seq 1 10); do
    read -r lx ly lw lh <<<"$(geometry "$w")"
    n=$(import -window root -crop "${lw}x${lh}+${lx}+${ly}" -depth 8 txt:- 2>/dev/null | python3 -c '
import re, sys
want = [int(v) for v in sys.argv[1:4]]
k = 0
for line in sys.stdin:
    m = re.search(r"\((\d+),(\d+),(\d+)", line)
    if m and all(abs(int(m.group(i + 1)) - want[i]) <= 4 for i in range(3)):
        k += 1
if k >= 10:
    print(k)' $want)
    [ -n "$n" ] && break
    sleep 0.1
  done
  import -window root "$ARTIFACTS/$shot.png" 2>/dev/null
  [ -n "$n" ] || fail "$name's line window ($lx,$ly ${lw}x$lh) shows none of the line's colour on the screen"
  read -r al at ar ab <<<"$(frame_of "$chat")"
  if [ "$lx" -lt "$ar" ] && [ $((lx + lw)) -gt "$al" ] && [ "$ly" -lt "$ab" ] && [ $((ly + lh)) -gt "$at" ]; then
    fail "$name's line ($lx,$ly ${lw}x$lh) lies under the app window ($al,$at)-($ar,$ab)"
  fi
  echo "seen: $name's line at ($lx,$ly ${lw}x$lh), $n pixels of its colour, the app window at ($al,$at)-($ar,$ab)"
}

case "$CASE" in
ball)
  start first
  # A press of L while the character's own window has the keyboard.
  ball=""
  for _ in 1 2 3; do
    focus_window "$root"
    press "$root" l
    ball=$(find_window "$pid" '^Zeppik ball$' 5) && break
  done
  [ -n "$ball" ] || fail "the L key brought no ball window"
  size_is "$ball" 30 30 || fail "the ball window is $(geometry "$ball")"
  read -r _ by1 _ _ <<<"$(geometry "$ball")"
  sleep 0.6
  import -window root "$ARTIFACTS/companions_ball_e2e.png" 2>/dev/null
  read -r _ by2 _ _ <<<"$(geometry "$ball")"
  [ "$by1" != "$by2" ] || fail "the ball window does not move (it stays at y $by1)"
  focus_window "$root"
  press "$root" l
  gone "$pid" '^Zeppik ball$' 10 || fail "a second L did not put the ball away"
  ;;

pet)
  start first
  chat_send "$chat" "get a cat"
  spoken_match "Here, kitty kitty!|Meow! A friend!" 15 || fail "no reply to the cat: $(cat "$T/spoken" 2>/dev/null)"
  find_window "$pid" '^Zeppik pet$' 10 >/dev/null || fail "no pet window for the cat"
  chat_send "$chat" "send the cat away"
  spoken_match "Bye bye, little buddy!|Off you go home!" 15 || fail "no reply to the goodbye: $(cat "$T/spoken")"
  gone "$pid" '^Zeppik pet$' 10 || fail "the pet window stayed"
  chat_send "$chat" "get a dog"
  spoken_match "Here, boy! Woof!|Look who's here!" 15 || fail "no reply to the dog: $(cat "$T/spoken" 2>/dev/null)"
  petw=$(find_window "$pid" '^Zeppik pet$' 10) || fail "no pet window"
  size_is "$petw" 130 124 || fail "the pet window is $(geometry "$petw")"
  sleep 0.5
  import -window root "$ARTIFACTS/companions_pet_e2e.png" 2>/dev/null
  quit_with_double_esc
  grep -qx "pet = dog" "$mem" || fail "memory.txt does not keep the dog: $(grep '^pet' "$mem")"
  # The next start brings the dog back by itself.
  start_zeppik second
  pid=$ZPID
  find_window "$pid" '^Zeppik pet$' 20 >/dev/null || fail "the saved dog did not come back"
  ;;

friend)
  start first
  chat_send "$chat" "invite a friend"
  spoken_match "Ooh, I'll call Max!|Yay, company!" 15 || fail "no reply to the invitation: $(cat "$T/spoken")"
  max=$(find_window "$pid" '^Zeppik friend$' 10) || fail "no friend window"
  size_is "$max" 150 170 || fail "the friend window is $(geometry "$max")"
  sleep 3
  import -window root "$ARTIFACTS/companions_friend_e2e.png" 2>/dev/null
  chat_send "$chat" "send max away"
  spoken_match "Bye, Max! See you soon!|Aww, see you later, Max!" 15 || fail "no reply to the goodbye: $(cat "$T/spoken")"
  # He walks off the display at a stroll: at most the width of the screen at 65 points a second.
  gone "$pid" '^Zeppik friend$' 45 || fail "Max did not leave"
  ;;

lines)
  start first
  # The app window across the display, its bottom 30 points above the floor: over the heads of all who stand there.
  xdotool windowsize "$chat" 1400 500 2>/dev/null
  sleep 0.5
  read -r cx cy _ _ <<<"$(geometry "$chat")"
  read -r al at ar ab <<<"$(frame_of "$chat")"
  xdotool windowmove "$chat" 10 $((cy + 870 - ab)) 2>/dev/null
  sleep 1
  read -r al at ar ab <<<"$(frame_of "$chat")"
  [ $((ar - al)) -ge 1300 ] && [ "$ab" -ge 860 ] || fail "the app window is at ($al,$at)-($ar,$ab), not across the floor"
  chat_send "$chat" "get a dog"
  # The dog barks its greeting as it comes, for 1.4 s.
  line_seen "the dog" "Zeppik pet says" companions_pet_line_over_app_window
  spoken_match "Here, boy! Woof!|Look who's here!" 15 || fail "no reply to the dog: $(cat "$T/spoken" 2>/dev/null)"
  find_window "$pid" '^Zeppik pet$' 10 >/dev/null || fail "no pet window"
  chat_send "$chat" "invite a friend"
  spoken_match "Ooh, I'll call Max!|Yay, company!" 15 || fail "no reply to the invitation: $(cat "$T/spoken")"
  max=$(find_window "$pid" '^Zeppik friend$' 10) || fail "no friend window"
  # He walks in from the side; once he is on the display he is sent off and says goodbye.
  for _ in $(seq 1 60); do
    read -r mx _ _ _ <<<"$(geometry "$max")"
    [ "$mx" -ge 20 ] && [ "$mx" -le 1270 ] && break
    sleep 0.25
  done
  chat_send "$chat" "send max away"
  spoken_match "Bye, Max! See you soon!|Aww, see you later, Max!" 15 || fail "no reply to the goodbye: $(cat "$T/spoken")"
  line_seen Max "Zeppik friend says" companions_friend_line_over_app_window
  ;;

hide)
  # A window over the floor to hide behind.
  "$TARGET" 600 380 520 520 >"$T/target.out" 2>"$T/target.err" &
  STARTED+=($!)
  for _ in $(seq 1 100); do grep -q mapped "$T/target.out" && break; sleep 0.05; done
  grep -q mapped "$T/target.out" || fail "the click target did not show"
  start first
  chat_send "$chat" "hide and seek"
  spoken_match "Close your eyes and count to five!" 15 ||
    fail "the round did not start: $(cat "$T/spoken" 2>/dev/null)"
  sleep 4
  # Until it is hidden a click only gets a greeting; keep looking for it.
  found=0
  for _ in $(seq 1 12); do
    click_character
    if spoken_match "You found me! Hehe!" 3; then found=1; break; fi
  done
  [ "$found" = 1 ] || fail "clicking the hidden character did not find it: $(cat "$T/spoken")"
  import -window root "$ARTIFACTS/companions_hide_e2e.png" 2>/dev/null
  ;;
*) fail "unknown case $CASE" ;;
esac
kill -0 "$pid" 2>/dev/null || fail "the program ended"
exit 0
