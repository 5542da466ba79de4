#!/usr/bin/env bash
# End-to-end runs of the window commands on windows of three programs of the project's own under Xvfb with openbox:
# Alpha and Gamma set no _NET_WM_PID, Beta does; Alpha and Beta stand at one spot. Each command acts on the one
# program named and on nothing else:
#   close:    "close alpha" closes Alpha only;
#   quit:     "quit beta" closes Beta only;
#   minimise: "minimise gamma" minimises Gamma only;
#   which:    with two more programs, "Alpha Notes" (no _NET_WM_PID) and "Beta Notes", "close notes" asks which one
#             and does nothing; the answer "beta" closes Beta Notes only.
# What the character says is read from a recording stand-in for the speech tool; a screenshot of the desktop after
# the command is kept in the artifacts folder.
# Usage: safety_e2e.sh <zeppik> <named window program> <artifacts folder> <case>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
WIN_BIN=${2:?path to the named window program}
ARTIFACTS=${3:?folder for the screenshots}
CASE=${4:?case name}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop "safety_$CASE"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS" "$T/bin"

printf '#!/bin/sh\ncat >>"%s/spoken"\nprintf "\\n" >>"%s/spoken"\n' "$T" "$T" >"$T/bin/espeak-ng"
chmod +x "$T/bin/espeak-ng"
export PATH="$T/bin:$PATH"

# open NAME GEOMETRY [--no-pid]: starts a window of that program.
open() {
  "$WIN_BIN" "$@" >/dev/null 2>&1 &
  STARTED+=($!)
}

# shown NAME: the program's window is there and viewable (not closed, not minimised).
shown() {
  local w
  for w in $(xdotool search --all --class "^$1\$" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && return 0
  done
  return 1
}

# state: which of the three windows are shown, e.g. "Alpha Beta -".
state() {
  local n out=()
  for n in Alpha Beta Gamma; do if shown "$n"; then out+=("$n"); else out+=("-"); fi; done
  echo "${out[*]}"
}

# state_is WANT SECONDS: waits until the state is WANT; then checks that it stays so for a second.
state_is() {
  local n=$(( $2 * 10 ))
  for _ in $(seq 1 "$n"); do
    if [ "$(state)" = "$1" ]; then
      sleep 1
      [ "$(state)" = "$1" ] && return 0
    fi
    sleep 0.1
  done
  return 1
}

open Gamma 400x300+900+400 --no-pid
open Beta 400x300+150+150
sleep 0.3
open Alpha 400x300+150+150 --no-pid
for _ in $(seq 1 100); do [ "$(state)" = "Alpha Beta Gamma" ] && break; sleep 0.05; done
[ "$(state)" = "Alpha Beta Gamma" ] || fail "the three windows did not show: $(state)"
if [ "$CASE" = which ]; then
  open "Alpha Notes" 400x300+500+120 --no-pid
  open "Beta Notes" 400x300+560+180
  for _ in $(seq 1 100); do shown "Alpha Notes" && shown "Beta Notes" && break; sleep 0.05; done
  shown "Alpha Notes" && shown "Beta Notes" || fail "the two Notes windows did not show"
fi

"$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1

# The Sharpshooter's opening lines, as the speech tool is given them (the start of each).
OPENINGS=("Ready, aim" "One arrow, one X" "Lock and load" "Stand back, I've got this" "Pebble at the ready" "Ping, coming right up")

# say TEXT FIRST-LINE...: sends TEXT, once more if none of the lines was heard (a lost key garbles a request).
say() {
  local text=$1 l
  shift
  send_to_chat "$text"
  for _ in 1 2; do
    for l in "$@"; do said_aloud "$l" 4 && return 0; done
    [ "$_" = 1 ] && send_to_chat "$text"
  done
  fail "no answer to \"$text\": $(cat "$T/spoken" 2>/dev/null)"
}

case "$CASE" in
close)
  say "close alpha" "${OPENINGS[@]}"
  said_aloud "Got it! Alpha's window is closed." 25 || fail "no closing line: $(cat "$T/spoken")"
  import -window root "$ARTIFACTS/safety_close.png" 2>/dev/null
  state_is "- Beta Gamma" 5 || fail "not only Alpha closed: $(state)"
  echo "PASS: \"close alpha\" closed Alpha only"
  ;;
quit)
  say "quit beta" "${OPENINGS[@]}"
  said_aloud "Beta's down! Target neutralized." 40 || fail "no quit line: $(cat "$T/spoken")"
  import -window root "$ARTIFACTS/safety_quit.png" 2>/dev/null
  state_is "Alpha - Gamma" 5 || fail "not only Beta quit: $(state)"
  echo "PASS: \"quit beta\" closed Beta only"
  ;;
minimise)
  say "minimise gamma" "Reeled in Gamma!" "wouldn't budge" "That window closed or changed"
  said_aloud "Reeled in Gamma!" 20 || fail "no minimise line: $(cat "$T/spoken")"
  import -window root "$ARTIFACTS/safety_minimise.png" 2>/dev/null
  state_is "Alpha Beta -" 5 || fail "not only Gamma minimised: $(state)"
  echo "PASS: \"minimise gamma\" minimised Gamma only"
  ;;
which)
  say "close notes" "Which one: Alpha Notes or Beta Notes?" "Which one: Beta Notes or Alpha Notes?"
  sleep 2
  shown "Alpha Notes" && shown "Beta Notes" || fail "a Notes window went before the answer"
  spoken_has "window is closed" && fail "something was closed before the answer: $(spoken_text)"
  send_to_chat "beta"
  said_aloud "Got it! Beta Notes's window is closed." 25 || fail "no closing line after the answer: $(spoken_text)"
  import -window root "$ARTIFACTS/safety_which.png" 2>/dev/null
  for _ in $(seq 1 50); do shown "Beta Notes" || break; sleep 0.1; done
  shown "Beta Notes" && fail "Beta Notes was not closed"
  sleep 1
  shown "Alpha Notes" || fail "Alpha Notes was closed too"
  [ "$(state)" = "Alpha Beta Gamma" ] || fail "another program's window changed: $(state)"
  echo "PASS: \"close notes\" asked which one; \"beta\" closed Beta Notes only"
  ;;
*) fail "unknown case $CASE" ;;
esac
