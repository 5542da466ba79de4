#!/usr/bin/env bash
# End-to-end runs of what a new user tries first, under Xvfb with openbox.
# Usage: everyday_e2e.sh <path to zeppik> <folder for the screenshots> <case>
# Cases:
#   rub      the character seated on its home's bench is petted by the pointer rubbed gently over it
# Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
CASE=${3:?case name}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop "$CASE"
e2e_no_daily_questions
e2e_record_speech
mkdir -p "$ARTIFACTS"
touch "$T/spoken"
mem="$XDG_DATA_HOME/Zeppik/memory.txt"

# settled WINDOW SECONDS: the window has stood still for that long.
settled() {
  local before after
  before=$(geometry "$1")
  sleep "$2"
  after=$(geometry "$1")
  [ "$before" = "$after" ]
}

# rub WINDOW: the pointer stroked back and forth over the figure's head at about 120 points per second, for 2 s.
rub() {
  local x y _w _h i
  read -r x y _w _h <<<"$(geometry "$1")"
  for i in $(seq 1 50); do
    xdotool mousemove $((x + 75 + (i % 2 ? 6 : -6))) $((y + 60))
    sleep 0.04
  done
}

RUB_LINES='Hehe, that tickles!|Aww, thank you!|More please!|I like you too!'

case "$CASE" in
rub)
  start_and_send_home
  root=$(root_window "$pid") || fail "no character window"
  # On its way and then seated: its window stands still beside the bench.
  xdotool mousemove 700 5
  read -r hx _ hw _ <<<"$(geometry "$home")"
  seated=
  for _ in $(seq 1 40); do
    read -r rx _ _ _ <<<"$(geometry "$root")"
    if [ $((rx + 75)) -ge "$hx" ] && [ $((rx + 75)) -le $((hx + hw)) ] && settled "$root" 1.5; then seated=1; break; fi
    sleep 0.5
  done
  [ -n "$seated" ] || fail "the character never sat down on its bench (at $rx, the bench at $hx+$hw)"
  sleep 1
  import -window root "$ARTIFACTS/everyday_rub_seated.png" 2>/dev/null
  grep -qE "$RUB_LINES" "$T/spoken" && fail "a rubbing line before any rubbing: $(spoken_text)"
  for _ in 1 2 3; do
    rub "$root"
    grep -qE "$RUB_LINES" "$T/spoken" && break
  done
  spoken_match "$RUB_LINES" 3 || fail "rubbing the seated character gave no rubbing line: $(spoken_text)"
  import -window root "$ARTIFACTS/everyday_rub_petted.png" 2>/dev/null
  settled "$root" 0.5 || fail "the character got up from its bench"
  echo "PASS: rubbing the character seated at home pets it"
  ;;
*)
  fail "no such case: $CASE"
  ;;
esac
