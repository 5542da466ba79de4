#!/usr/bin/env bash
# End-to-end run of the lookout through the real program under Xvfb with openbox. "go home" in the chat sends the
# character to its bench; "use your flashlight" darkens the screen and the animal it finds is named in the chat (and
# heard through a recording stand-in for the speech tool); with a terminal window of a stand-in program showing
# text, "use your telescope" reads it through the lens and says its reading line, and the program runs on.
# Screenshots of the screen during both lookouts and of the chat are kept in the artifacts folder.
# Usage: lookout_e2e.sh <zeppik> <terminal stand-in> <artifacts folder>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
TERM_BIN=${2:?path to the terminal stand-in}
ARTIFACTS=${3:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop lookout
e2e_no_daily_questions
# A compositing manager, where one is installed, so that the screenshots show the see-through overlays as a person
# sees them (without one, X paints their clear parts black).
if command -v xcompmgr >/dev/null 2>&1; then
  xcompmgr >"$T/xcompmgr.log" 2>&1 &
  STARTED+=($!)
  sleep 0.5
fi
mkdir -p "$ARTIFACTS"
e2e_record_speech
touch "$T/spoken"

alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended: $(tail -5 "$T/zeppik.err")"; }

# Parts of the lines, as the speech tool hears them (it is given "..." as a pause, and a shouted word in lower case).
ANIMALS=("It's just sitting there. Nice kitty" "Oh! A squirrel. Hi, little guy! Got any nuts?" "Hoo's there? Oh, an owl! Sorry for the bright light!"
         "A raccoon! Hey, put that sandwich back!" "A fox! Sneaky, sneaky")
READING=("Ooh, crystal clear!" "great for reading across the room." "I can see every letter from here!"
         "Fascinating reading!" "So much tiny text. Now it's big text!" "Ooh, I can read every letter!")
any_of() {
  local l
  for l in "$@"; do spoken_has "$l" && return 0; done
  return 1
}
animal_said() { any_of "${ANIMALS[@]}"; }
reading_said() { any_of "${READING[@]}"; }

# ask_at_home REQUEST STARTLINE...: sends the character home and asks until it starts the lookout there (it may
# still be on its way, or have hopped off to a window top in the meantime, when it answers that its tools are at
# home).
ask_at_home() {
  local request=$1
  shift
  for _ in $(seq 1 6); do
    chat_send "$chat" "go home"
    sleep 3
    chat_send "$chat" "$request"
    wait_for 6 any_of "$@" && return 0
    alive
  done
  return 1
}

# A terminal showing text at the top of the screen, up before the program starts: no room above it to perch on,
# and a window opened later would draw the character to it.
"$TERM_BIN" -text -geometry 560x260+300+0 >/dev/null 2>&1 &
STARTED+=($!)
sleep 1

start_zeppik zeppik
pid=$ZPID
root_window "$pid" >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1

chat_send "$chat" "go home"
find_window "$pid" '^Zeppik Bench$' 15 >/dev/null || fail "no home window after \"go home\""
sleep 2

# ---- the flashlight ----
ask_at_home "use your flashlight" "Let's see what's out there" || fail "the flashlight lookout did not start: $(cat "$T/spoken")"
sleep 2.5
import -window root "$ARTIFACTS/lookout_e2e_flashlight.png" 2>/dev/null
wait_for 15 animal_said || fail "no animal line: $(cat "$T/spoken")"
sleep 0.5
import -window root "$ARTIFACTS/lookout_e2e_flashlight_animal.png" 2>/dev/null
import -window "$chat" "$ARTIFACTS/lookout_e2e_chat.png" 2>/dev/null
alive
# The lookout ends by itself (11.85 s from its start).
sleep 6

# ---- the telescope over the terminal ----
ask_at_home "use your telescope" "Let me take a closer look" "Time for the binoculars" ||
  fail "the telescope lookout did not start: $(cat "$T/spoken")"
sleep 3.5
import -window root "$ARTIFACTS/lookout_e2e_telescope.png" 2>/dev/null
alive
wait_for 15 reading_said || fail "no reading line: $(cat "$T/spoken")"
sleep 3
alive
echo "PASS: the flashlight found an animal and the telescope read the terminal"
