#!/usr/bin/env bash
# End-to-end run of a reminder said in clock words through the real program under Xvfb with openbox, its clock set
# by libfaketime to Wednesday 7 January 2026, 15:18:45 UTC: "remind me at twenty past three to ring the vet", typed
# into the app window's chat, is kept for 15:20 in memory.txt with the text "Time to ring the vet!", stays quiet
# before 15:20 and fires then: the line is spoken and the reminder's sign comes up (a screenshot of it is kept);
# Help on reminders then opens on the hours of the parts of the day (a screenshot of the page is kept).
# Usage: chat_reminder_e2e.sh <path to zeppik> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
FAKE_LIB=$(e2e_faketime_lib) || { echo "SKIP: libfaketime is not installed"; exit 77; }
e2e_start_desktop "chat_reminder"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"
e2e_record_speech
mem="$XDG_DATA_HOME/Zeppik/memory.txt"

# The program's wall clock starts at 15:18:45 and runs at the real pace; its boot clock is the real one.
fake_start=$(date -u -d '2026-01-07 15:18:45' +%s)
due=$(date -u -d '2026-01-07 15:20:00' +%s)
real_start=$(date +%s)
start_zeppik first TZ=UTC LD_PRELOAD="$FAKE_LIB" FAKETIME="@2026-01-07 15:18:45" FAKETIME_DONT_FAKE_MONOTONIC=1
pid=$ZPID
# The program's clock now, read from the real one.
fake_now() { echo $(( fake_start + $(date +%s) - real_start )); }

root=$(find_window "$pid" '^Zeppik$') || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1

chat_send "$chat" "remind me at twenty past three to ring the vet"
spoken_match "I'll let you know at 3:20 pm\." 10 || fail "no reminder at 3:20 pm: $(spoken_text)"
# Kept at once as a clock time, due on the minute of 15:20 by the program's clock, with the task as its only words.
kept=0
for _ in $(seq 1 50); do
  at=$(sed -n 's/^reminder = \([0-9]*\)|clock|Time to ring the vet!$/\1/p' "$mem" 2>/dev/null | head -n1)
  [ -n "$at" ] && [ "$at" -eq "$due" ] && { kept=1; break; }
  sleep 0.1
done
[ "$kept" = 1 ] || fail "memory.txt keeps no reminder for 15:20: $(grep '^reminder' "$mem" 2>/dev/null)"
[ "$(fake_now)" -lt $((due - 10)) ] || fail "the request took too long to type: the test clock is at $(date -u -d @"$(fake_now)")"

# Quiet until 15:20.
while [ "$(fake_now)" -lt $((due - 4)) ]; do
  spoken_has "Time to ring the vet" && fail "the reminder fired early, at $(date -u -d @"$(fake_now)" +%T)"
  sleep 0.5
done
# Then it fires: the line, and the sign with it.
spoken_match "Time to ring the vet!" 30 || fail "the reminder did not fire by $(date -u -d @"$(fake_now)" +%T): $(spoken_text)"
fired=$(fake_now)
[ "$fired" -ge $((due - 4)) ] && [ "$fired" -le $((due + 15)) ] \
  || fail "the reminder fired at $(date -u -d @"$fired" +%T), not 15:20"
# The sign waits until the character stands free: one sitting on its bench is asked to get up, as a user would.
if ! sign=$(find_window "$pid" '^Zeppik reminder$' 12); then
  chat_send "$chat" "get up"
  sign=$(find_window "$pid" '^Zeppik reminder$' 15) || fail "no reminder sign came up"
fi
sleep 1.2  # the sign is raised
import -window "$sign" "$ARTIFACTS/chat_reminder_sign.png" 2>/dev/null || fail "no screenshot of the sign"
import -window root "$ARTIFACTS/chat_reminder_screen.png" 2>/dev/null
# Help on reminders says the hours the parts of the day stand for (a screenshot of the page is kept).
chat_send "$chat" "reminders and timers"
spoken_match "Opening Help on Reminders and timers\." 10 || fail "Help on reminders did not open: $(spoken_text)"
sleep 1.5
import -window "$chat" "$ARTIFACTS/chat_reminder_help.png" 2>/dev/null || fail "no screenshot of Help"
quit_with_double_esc
grep -q '^reminder = .*ring the vet' "$mem" && fail "the reminder was kept after it fired: $(grep '^reminder' "$mem")"
echo "PASS: the reminder said in clock words fired at $(date -u -d @"$fired" +%T) with its sign (screenshots in $ARTIFACTS)"
exit 0
