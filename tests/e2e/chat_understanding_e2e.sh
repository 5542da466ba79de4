#!/usr/bin/env bash
# End-to-end run of the chat's clause reading through the real program under Xvfb with openbox, typed into the app
# window's chat as a person would: a refusal ("i dont want any snow"), a statement ("i can't stand fog") and a
# question ("will it rain on sunday") that each name a weather get their own line and start no weather (no
# "Zeppik weather" window shows); then the request "make it snow" does start it.
# Usage: chat_understanding_e2e.sh <path to zeppik>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo
e2e_start_desktop "chat understanding"
e2e_no_daily_questions
e2e_record_speech

# weather_shown: a viewable "Zeppik weather" window of the program.
weather_shown() { window_shown "$pid" '^Zeppik weather$'; }

# no_weather_for SECONDS: no weather window shows in that time.
no_weather_for() {
  for _ in $(seq 1 $(( $1 * 10 ))); do
    weather_shown && return 1
    sleep 0.1
  done
  return 0
}

start_zeppik first
pid=$ZPID
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1

# 1. A refusal: said so briefly, nothing done.
chat_send "$chat" "i dont want any snow"
spoken_match "Okay, no snow\." 10 || fail "the refusal was not answered: $(spoken_text)"
no_weather_for 3 || fail "a refusal of snow started the weather: $(spoken_text)"

# spoken_more_than N: the speech stand-in was given more than N lines.
spoken_more_than() { [ "$(wc -l <"$T/spoken")" -gt "$1" ]; }

# 2. A statement about the user: small talk, no fog.
sleep 2
lines_before=$(wc -l <"$T/spoken")
chat_send "$chat" "i can't stand fog"
wait_for 10 spoken_more_than "$lines_before" || fail "the statement got no reply: $(spoken_text)"
no_weather_for 3 || fail "a statement about fog started the weather: $(spoken_text)"
spoken_has "Spooky fog" && fail "the fog's own line was said: $(spoken_text)"

# 3. A question about the weather: an honest line, no rain.
chat_send "$chat" "will it rain on sunday"
spoken_match "I can't check the forecast" 10 || fail "the weather question got no honest line: $(spoken_text)"
no_weather_for 3 || fail "a question about rain started the weather: $(spoken_text)"

# 4. A request: it snows.
chat_send "$chat" "make it snow"
wait_for 10 weather_shown || fail "\"make it snow\" started no weather: $(spoken_text)"

kill -0 "$pid" || fail "the program ended"
exit 0
