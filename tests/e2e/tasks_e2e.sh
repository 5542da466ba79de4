#!/usr/bin/env bash
# End-to-end run of the Tasks page and the reminder signboard through the real program under Xvfb with openbox:
# on the Tasks page "pay rent friday 5pm" shows its preview, Add puts a row under Upcoming (memory.txt has it at
# once), its tick circle ticks it off and a second click undoes that; then a reminder due in 3 seconds, typed into
# the chat, brings up the "Zeppik reminder" window, and a click on the sign puts it down long before its 10 s.
# Screenshots of the page and the sign are kept in the artifacts folder.
# Usage: tasks_e2e.sh <path to zeppik> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import bc
e2e_start_desktop tasks
mkdir -p "$ARTIFACTS"
mem="$XDG_DATA_HOME/Zeppik/memory.txt"
title='^Talk to Zeppik$'

# The sign is held up where the character stands (no visit to another window).
mkdir -p "$XDG_DATA_HOME/Zeppik"
printf 'modes_intro_seen = true\nreminder_visits = false\nmood_checkin = false\ngratitude = false\n' >>"$mem"
"$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
root=$(find_window "$pid" '^Zeppik$') || fail "no character window"
chat=$(find_window "$pid" "$title" 15) || fail "no app window at start"
sleep 1.5

shot() { timeout 20 import -window "$1" "$ARTIFACTS/$2.png" 2>"$T/import.err" || fail "no screenshot $2"; }
# todo_line: the pay-rent line of memory.txt.
todo_line() { grep '^todo = .*|pay rent$' "$mem" 2>/dev/null; }
wait_for() {  # wait_for SECONDS COMMAND...: true once the command succeeds
  local limit=$1
  shift
  for _ in $(seq 1 $((limit * 10))); do "$@" && return 0; sleep 0.1; done
  return 1
}

# 1. The Tasks tab (after Home, Chat and Fun), the add field, the typed words and their preview.
focus_window "$chat"
click_in "$chat" 258 75
shot "$chat" tasks_e2e_empty
click_in "$chat" 200 201
type_slowly "pay rent friday 5pm"
sleep 0.5
shot "$chat" tasks_e2e_preview
todo_line >/dev/null && fail "the to-do was added before Add"

# 2. Add (right of the field): the row is kept in memory.txt at once, dated the coming Friday at 5:00 pm.
click_in "$chat" 426 201
wait_for 3 todo_line >/dev/null || fail "memory.txt has no pay-rent to-do after Add: $(grep '^todo' "$mem")"
line=$(todo_line)
case "$line" in
  "todo = 0|"????-??-??"|17:00|never||0|pay rent") ;;
  *) fail "the added to-do reads: $line" ;;
esac
day=$(echo "$line" | cut -d'|' -f2)
[ "$(date -d "$day" +%u)" = 5 ] || fail "the to-do is due $day, not a Friday"
[ "$(date -d "$day" +%s)" -gt "$(date -d 'today 00:00' +%s)" ] || [ "$(date +%u)" = 5 ] \
  || fail "the to-do is not upcoming: $day"
sleep 0.5
shot "$chat" tasks_e2e_added

# 3. The tick circle of the row under Upcoming ticks it off; a second click undoes it. Each is saved at once.
click_in "$chat" 44 332
wait_for 3 sh -c "grep -q '^todo = 1|.*|pay rent\$' '$mem'" || fail "ticking did not save it done: $(todo_line)"
shot "$chat" tasks_e2e_ticked
click_in "$chat" 44 332
wait_for 3 sh -c "grep -q '^todo = 0|.*|pay rent\$' '$mem'" || fail "the second click did not undo it: $(grep '^todo' "$mem")"
shot "$chat" tasks_e2e_unticked

# 4. The character gets up (from its bench, if it sat down there), then a reminder due in 3 s is typed into the
# chat; when it fires the character holds up the sign.
click_in "$chat" 120 75  # Chat
click_at $(chat_input_point "$chat")
sleep 0.4
type_slowly "get up"
hold Return
sleep 4
type_slowly "remind me to stretch in 3 seconds"
hold Return
sleep 1
shot "$chat" tasks_e2e_chat
# A fired reminder's sign waits until the character stands free. Under load it may have gone back to its bench
# and sat down before the reminder fired: then it is asked to get up again, as a user would.
if ! sign=$(find_window "$pid" '^Zeppik reminder$' 12); then
  click_at $(chat_input_point "$chat")
  sleep 0.4
  type_slowly "get up"
  hold Return
  sign=$(find_window "$pid" '^Zeppik reminder$' 15) || fail "no signboard window after the reminder fired: $(grep '^reminder' "$mem")"
fi
shown_at=$(date +%s.%N)
read -r sx sy sw sh <<<"$(geometry "$sign")"
[ "$sw" = 400 ] && [ "$sh" = 280 ] || fail "the signboard window is ${sw}x${sh}"
sleep 1.2
import -window root "$ARTIFACTS/tasks_e2e_sign.png" 2>"$T/import.err" || fail "no screenshot of the sign"
# The board's middle: the window's middle, a little above.
xdotool mousemove --sync $((sx + 200)) $((sy + 130))
sleep 0.3
xdotool mousedown 1; sleep 0.08; xdotool mouseup 1
gone "$pid" '^Zeppik reminder$' 3 || fail "a click on the sign did not put it down"
took=$(echo "$(date +%s.%N) - $shown_at" | bc)
[ "$(echo "$took < 8" | bc)" = 1 ] || fail "the sign went only after ${took}s (its own time is 10 s)"
kill -0 "$pid" || fail "the program ended"
echo "PASS: the Tasks page previews, adds under Upcoming, ticks and unticks with memory.txt saved at once; the sign comes up and a click puts it down"
