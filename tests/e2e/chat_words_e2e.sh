#!/usr/bin/env bash
# End-to-end run of the chat's spelling help through the real program under Xvfb with openbox: the English
# dictionaries are not read at the start but once a line is about to be read, and the very first line typed into
# the app window's chat, "ad eggs to my lsit", is still read with them ("lsit" is the list only through their
# suggestion): the to-do "eggs" is added and said so.
# Usage: chat_words_e2e.sh <path to zeppik>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo
e2e_start_desktop "chat words"
e2e_no_daily_questions
e2e_record_speech

start_zeppik words
pid=$ZPID
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1

chat_send "$chat" "ad eggs to my lsit"
spoken_match "Added to your list: eggs" 15 || fail "the first line, misspelt, was not read as a to-do: $(spoken_text)"
wait_for 10 grep -q "eggs" "$XDG_DATA_HOME/Zeppik/memory.txt" || fail "the to-do was not kept"

# A second line, read at once with the dictionaries kept.
chat_send "$chat" "ad milk to my lsit"
spoken_match "Added to your list: milk" 15 || fail "the second misspelt line was not read as a to-do: $(spoken_text)"

kill -0 "$pid" || fail "the program ended"
echo "PASS: the first misspelt line is read with the dictionaries read after the start"
exit 0
