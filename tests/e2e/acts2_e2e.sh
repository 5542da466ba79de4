#!/usr/bin/env bash
# End-to-end run of the event shows through the real program under Xvfb with openbox: "rocket launch" typed into
# the app window's chat raises the launch pad on a "Zeppik rocket" stage window and the character says its first
# line; the right-click menu's "Stop the show" ends it at once (the stage goes, no countdown is said). Then
# "throw a stone": the stone flies over a "Zeppik stone" overlay and cracks the screen ("Uh oh..."); "Stop the
# show" ends that at once too. Screenshots of both stages are kept.
# Usage: acts2_e2e.sh <path to zeppik> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop
mkdir -p "$ARTIFACTS"

# A recording stand-in for the speech tool: each spoken text is appended to a file.
mkdir -p "$T/bin"
printf '#!/bin/sh\ncat >>"%s/spoken"\nprintf "\\n" >>"%s/spoken"\n' "$T" "$T" >"$T/bin/espeak-ng"
chmod +x "$T/bin/espeak-ng"
export PATH="$T/bin:$PATH"

send() {
  focus_window "$chat"
  read -r cx cy cw ch <<<"$(geometry "$chat")"
  xdotool mousemove --sync $((cx + cw / 2 - 40)) $((cy + ch - 27))
  sleep 0.2
  xdotool click 1
  sleep 0.3
  type_slowly "$1"
  hold Return
}

# spoken TEXT [SECONDS]: waits until the speech tool was given TEXT.
spoken() {
  local n=$(( ${2:-10} * 10 ))
  for _ in $(seq 1 "$n"); do
    grep -qF "$1" "$T/spoken" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# stop_the_show NAME: a right-click on the character opens its menu beside the pointer (8 points right of it, kept
# 4 points above the bottom of the 900-point display); while a show runs its fifth row is "Stop the show" (after
# "Open chat", "Remind me...", "Start a timer" and "Focus for 25 minutes"), rows 28 high inside a margin of 10, and
# the menu is eleven rows and two separators high (346 points). The pointer goes onto that row at once (off the
# menu, it closes after 0.4 s).
stop_the_show() {
  local rx ry rw rh mx my px py menu
  read -r rx ry rw rh <<<"$(geometry "$root")"
  mx=$((rx + rw / 2)); my=$((ry + rh / 2))
  px=$((mx + 8)); py=$my
  [ "$py" -gt $((900 - 346 - 4)) ] && py=$((900 - 346 - 4))
  xdotool mousemove --sync "$mx" "$my"
  sleep 0.2
  xdotool click 3 mousemove $((px + 60)) $((py + 10 + 4 * 28 + 14))
  menu=$(find_window "$pid" '^Zeppik menu$' 5) || fail "a right-click on the character opened no menu"
  sleep 0.3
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
