#!/usr/bin/env bash
# End-to-end run of requests by name through the real program under Xvfb with openbox, typed into the app window's
# chat as a person would: "take a plane trip" opens the "Zeppik trip" stage window and the plane's own start line
# is spoken; "get a pet" brings the "Zeppik pet" window; "remind me tomorrow at 9am to pay rent" is a reminder kept
# in memory.txt after a quit (not a to-do); "whats 15 percent of 80" is answered. A screenshot of the trip is kept.
# Usage: named_e2e.sh <path to zeppik> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop "named"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"
e2e_record_speech
mem="$XDG_DATA_HOME/Zeppik/memory.txt"

start_zeppik first
pid=$ZPID
root=$(find_window "$pid" '^Zeppik$') || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1

# 1. A trip by its kind: the plane, not any other kind.
chat_send "$chat" "take a plane trip"
find_window "$pid" '^Zeppik trip$' 10 >/dev/null || fail "no trip stage window: $(spoken_text)"
spoken_match "Chocks away! Off we fly!" 10 || fail "the trip is not the plane: $(spoken_text)"
sleep 1.5
import -window root "$ARTIFACTS/named_plane_trip.png" 2>/dev/null
gone "$pid" '^Zeppik trip$' 60 || fail "the trip did not end"
sleep 2

# 2. The pet with no animal named.
chat_send "$chat" "get a pet"
find_window "$pid" '^Zeppik pet$' 10 >/dev/null || fail "no pet window: $(spoken_text)"

# 3. A reminder with its day and time before the task, and a sum.
chat_send "$chat" "remind me tomorrow at 9am to pay rent"
spoken_match "I'll remind you tomorrow at 9:00" 10 || fail "no reminder for tomorrow: $(spoken_text)"
chat_send "$chat" "whats 15 percent of 80"
spoken_match "15% of 80 is 12\." 10 || fail "no answer to the percentage: $(spoken_text)"

quit_with_double_esc
grep -q '^reminder = .*|clock|Time to pay rent!$' "$mem" || fail "no rent reminder kept: $(grep -E '^(reminder|todo)' "$mem")"
grep -q '^todo = .*rent' "$mem" && fail "the rent reminder became a to-do as well: $(grep '^todo' "$mem")"
exit 0
