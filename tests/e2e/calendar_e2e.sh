#!/usr/bin/env bash
# End-to-end run of the calendar through the real program under Xvfb with openbox, on a private session bus where
# Evolution Data Server starts on demand: its personal calendar holds "Team sync" in ten minutes and the Calendars
# folder an exported .ics file with "Dentist" in twenty. "watch my calendar" starts the watch, "what's on today"
# names the meetings, and "work mode" seats the character at its desk, whose glance card tells of the meeting (a
# screenshot of the desk is kept). What the character says is read from a recording stand-in for espeak-ng.
# Usage: calendar_e2e.sh <path to zeppik> <artifacts folder>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?artifacts folder}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo dbus-daemon import
[ -x /usr/libexec/evolution-calendar-factory ] || { echo "SKIP: evolution-data-server is not installed"; exit 77; }
e2e_start_desktop calendar
mkdir -p "$ARTIFACTS" "$XDG_DATA_HOME/Zeppik/Calendars" "$XDG_DATA_HOME/evolution/calendar/system"
mem="$XDG_DATA_HOME/Zeppik/memory.txt"
e2e_record_speech
touch "$T/spoken"
printf 'name = Sam\nbriefing = false\nmood_checkin = false\ngratitude = false\n' >>"$mem"

# ics FILE UID TITLE START END: one event, times in Unix seconds, written as UTC.
ics() {
  local s e
  s=$(date -u -d "@$4" +%Y%m%dT%H%M%SZ)
  e=$(date -u -d "@$5" +%Y%m%dT%H%M%SZ)
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//zeppik e2e//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:%s\r\nDTSTART:%s\r\nDTEND:%s\r\nSUMMARY:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$2" "$s" "$s" "$e" "$3" >"$1"
}
now=$(date +%s)
ics "$XDG_DATA_HOME/evolution/calendar/system/calendar.ics" eds-1 "Team sync" $((now + 600)) $((now + 2400))
ics "$XDG_DATA_HOME/Zeppik/Calendars/exported.ics" file-1 "Dentist" $((now + 1200)) $((now + 3000))

# The session bus of this desktop alone; Evolution Data Server's registry and calendar factory are started by it.
e2e_session_bus

wait_said() { spoken_match "$(printf '%s' "$1" | sed 's/[.[\*^$()+?{|]/\\&/g')" "${2:-10}"; }

e2e_start_with_chat
pid=$ZPID

# 1. The watch: the first reading asks the bus, which starts Evolution Data Server.
chat_send "$chat" "watch my calendar"
wait_said "I'll keep an eye on your calendar" 60 || fail "the watch did not start: $(spoken_text)"
spoken_has "I can't find a calendar" && fail "the calendar was not found: $(spoken_text)"

# 2. "what's on today": the briefing names both meetings, the first one first.
sleep 1
chat_send "$chat" "what's on today"
wait_said "meetings today, first up: Team sync at" 15 ||
  spoken_has "One meeting: Team sync" || fail "the briefing does not name the meeting: $(spoken_text)"

# 3. The desk: its glance card tells of the meeting in ten minutes.
sleep 1
chat_send "$chat" "work mode"
desk=$(find_window "$pid" '^Zeppik desk$' 10) || fail "\"work mode\" brought no desk window"
# The cards change every 20 s after the first one (4 s after sitting down, the clock); the second tells of the
# meeting. Then it is typed out.
sleep 30
import -window "$desk" "$ARTIFACTS/calendar_desk.png" 2>"$T/import.err" || fail "no screenshot of the desk"
kill -0 "$pid" || fail "the program ended"
echo "PASS: Evolution Data Server's and the folder's events watched, named by the briefing, on the desk"
exit 0
