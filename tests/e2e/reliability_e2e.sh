#!/usr/bin/env bash
# End-to-end runs of outside input the program must survive and keep private, through the real program under Xvfb
# with openbox. What the character says is read from a recording stand-in for espeak-ng.
#   long_title     an .ics event whose title is one word of 20,000 letters: the answer names it, cut, and the
#                  program still answers and quits on a double Esc
#   calendar_argv  a subscribed calendar address (with a user name and password in it) is fetched through a
#                  recording stand-in for curl: no address and no password in any argument, the event is read, and
#                  addresses.txt no longer holds the password
#   calendar_days  a birthday all day today, the dentist tomorrow (from a subscribed calendar that takes seconds to
#                  come) and a trip in two days: "what's on tomorrow?" asked while the calendar is still being read is
#                  answered once it is in, and "what's on <that day>" and "what's coming up" tell of them
# Usage: reliability_e2e.sh <path to zeppik> <case> [artifacts folder]. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
CASE=${2:?case}
ARTIFACTS=${3:-${TMPDIR:-/tmp}/zeppik-reliability-artifacts}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo
e2e_start_desktop "$CASE"
cal="$XDG_DATA_HOME/Zeppik/Calendars"
mkdir -p "$cal"
e2e_record_speech
touch "$T/spoken"
e2e_no_daily_questions
printf 'name = Sam\nbriefing = false\n' >>"$XDG_DATA_HOME/Zeppik/memory.txt"
# No session bus: the calendar is the folder's alone.
unset DBUS_SESSION_BUS_ADDRESS

# ics_text UID TITLE START END: one event, times in Unix seconds, written as UTC.
ics_text() {
  local s e
  s=$(date -u -d "@$3" +%Y%m%dT%H%M%SZ)
  e=$(date -u -d "@$4" +%Y%m%dT%H%M%SZ)
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//zeppik e2e//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:%s\r\nDTSTART:%s\r\nDTEND:%s\r\nSUMMARY:%s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$1" "$s" "$s" "$e" "$2"
}
wait_said() { spoken_match "$(printf '%s' "$1" | sed 's/[.[\*^$()+?{|]/\\&/g')" "${2:-10}"; }
now=$(date +%s)

case "$CASE" in
  long_title)
    word=$(head -c 20000 /dev/zero | tr '\0' 'w')
    ics_text long-1 "Plan $word" $((now + 1200)) $((now + 3000)) >"$cal/long.ics"
    e2e_start_with_chat
    pid=$ZPID
    chat_send "$chat" "watch my calendar"
    wait_said "I'll keep an eye on your calendar" 30 || fail "the watch did not start: $(spoken_text | cut -c1-300)"
    sleep 2
    chat_send "$chat" "what's on today"
    spoken_match "One meeting: Plan w" 20 || fail "the answer does not name the event: $(spoken_text | cut -c1-300)"
    # The bubble with the title broken at its width (kept for looking at).
    if bubble=$(find_window "$pid" '^Zeppik says$' 10); then
      mkdir -p "$ARTIFACTS"
      import -window "$bubble" "$ARTIFACTS/long_title_bubble.png" 2>/dev/null
    fi
    sleep 1
    # Still answering: the interface thread is not stuck laying the title out.
    : >"$T/spoken"
    chat_send "$chat" "hello"
    spoken_match "." 15 || fail "no answer after the long title"
    quit_with_double_esc
    echo "PASS: a 20,000-letter title is said and laid out; the program answers and quits"
    ;;
  calendar_argv)
    e2e_require_tools dbus-daemon gnome-keyring-daemon secret-tool python3 curl
    real_curl=$(command -v curl)
    # The recording stand-in: every curl started, its arguments one run a line, then the real curl.
    printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/curl.argv"\nexec "%s" "$@"\n' "$T" "$real_curl" >"$T/bin/curl"
    chmod +x "$T/bin/curl"
    e2e_session_bus
    printf 'zeppik-test' | gnome-keyring-daemon --unlock --components=secrets >"$T/keyring.out" 2>"$T/keyring.err" ||
      { echo "SKIP: no keyring daemon"; exit 77; }
    mkdir -p "$T/www"
    ics_text club-1 "Book club" $((now + 1200)) $((now + 3000)) >"$T/www/club.ics"
    python3 -c '
import http.server, functools, sys, os
h = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
s = http.server.HTTPServer(("127.0.0.1", 0), h)
open(sys.argv[2] + ".part", "w").write(str(s.server_address[1])); os.rename(sys.argv[2] + ".part", sys.argv[2])
s.serve_forever()' "$T/www" "$T/port" 2>"$T/www.err" &
    STARTED+=($!)
    wait_for 10 test -s "$T/port" || fail "no calendar server"
    port=$(cat "$T/port")
    printf '# club\nhttp://sam:s3cret-word@127.0.0.1:%s/club.ics\n' "$port" >"$cal/addresses.txt"
    e2e_start_with_chat
    pid=$ZPID
    chat_send "$chat" "watch my calendar"
    wait_said "I'll keep an eye on your calendar" 60 || fail "the watch did not start: $(spoken_text)"
    sleep 2
    chat_send "$chat" "what's on today"
    wait_said "Book club" 30 || fail "the subscribed event was not read: $(spoken_text)"
    [ -s "$T/curl.argv" ] || fail "curl was never started"
    grep -F "127.0.0.1" "$T/curl.argv" && fail "an address on curl's command line"
    grep -F "s3cret" "$T/curl.argv" && fail "the password on curl's command line"
    grep -F "s3cret" "$cal/addresses.txt" && fail "addresses.txt still holds the password"
    grep -qxF "http://127.0.0.1:$port/club.ics" "$cal/addresses.txt" || fail "the address is gone: $(cat "$cal/addresses.txt")"
    [ "$(secret-tool search --all service "Zeppik calendar" 2>/dev/null | grep -c '^secret = sam:s3cret-word$')" = 1 ] ||
      fail "the password is not in the secret store"
    quit_with_double_esc
    echo "PASS: a subscribed address is fetched with nothing of it in curl's arguments, its password moved to the secret store"
    ;;
  calendar_days)
    # Sam's birthday all day today, the dentist tomorrow at 10, a trip in two days: told of when asked.
    today=$(date +%Y%m%d)
    in2=$(date -d "+2 days" +%Y%m%d)
    in3=$(date -d "+3 days" +%Y%m%d)
    dentist=$(date -d "tomorrow 10:00" +%s)
    day2=$(date -d "+2 days" +%A)
    {
      printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//zeppik e2e//EN\r\n'
      printf 'BEGIN:VEVENT\r\nUID:bd\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:%s\r\nSUMMARY:Sam'"'"'s birthday\r\nEND:VEVENT\r\n' "$today"
      printf 'BEGIN:VEVENT\r\nUID:trip\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:%s\r\nDTEND;VALUE=DATE:%s\r\nSUMMARY:Lake trip\r\nEND:VEVENT\r\n' "$in2" "$in3"
      printf 'END:VCALENDAR\r\n'
    } >"$cal/days.ics"
    # The dentist comes from a subscribed calendar whose download (a stand-in for curl) goes on until the test lets
    # it end (at most 20 seconds).
    ics_text dentist-1 "Dentist" "$dentist" $((dentist + 3600)) >"$T/dentist.ics"
    printf '#!/bin/sh\ncat >/dev/null\nfor i in $(seq 1 100); do [ -e "%s/go" ] && break; sleep 0.2; done\ncat "%s/dentist.ics"\n' \
      "$T" "$T" >"$T/bin/curl"
    chmod +x "$T/bin/curl"
    printf 'http://127.0.0.1:9/dentist.ics\n' >"$cal/addresses.txt"
    e2e_start_with_chat
    pid=$ZPID
    chat_send "$chat" "watch my calendar"
    sleep 0.5
    chat_send "$chat" "what's on tomorrow?"
    wait_said "I'm still reading your calendar. I'll tell you as soon as I have it!" 10 ||
      fail "no word of the reading going on: $(spoken_text)"
    spoken_has "Tomorrow:" && fail "an answer for tomorrow before the calendar was read: $(spoken_text)"
    sleep 1
    touch "$T/go"
    # Not asked again: the answer comes once the reading is in.
    wait_said "I'll keep an eye on your calendar" 40 || fail "the watch did not start: $(spoken_text)"
    wait_said "Tomorrow: Dentist at 10:00 am." 10 || fail "no answer for tomorrow once read: $(spoken_text)"
    [ "$(grep -cF "Tomorrow: Dentist at 10:00 am." "$T/spoken")" = 1 ] || fail "tomorrow not told once: $(spoken_text)"
    chat_send "$chat" "what's on $day2"
    wait_said "On $day2: Lake trip (all day)." 15 || fail "no answer for $day2: $(spoken_text)"
    chat_send "$chat" "what's coming up"
    wait_said "All day today: Sam's birthday." 15 || fail "the birthday is not told of: $(spoken_text)"
    quit_with_double_esc
    echo "PASS: all-day events, tomorrow and a named day are answered from the calendar"
    ;;
  *) fail "no case $CASE" ;;
esac
exit 0
