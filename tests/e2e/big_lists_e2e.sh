#!/usr/bin/env bash
# End-to-end run of the real program with a big state under Xvfb with openbox: 5,000 to-dos and 1,000 reminders in
# memory.txt. "what is on my list" typed into the chat is said as the count and the first three items, pointing to
# the Tasks page; afterwards the program's CPU while the chat is idle and its memory are printed beside the figures
# of the moment before the question. A screenshot of the Chat page is kept in the artifacts folder.
# Usage: big_lists_e2e.sh <path to zeppik> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop "big_lists"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"
e2e_record_speech
mem="$XDG_DATA_HOME/Zeppik/memory.txt"
now=$(date +%s)
{
  echo "modes_intro_seen = true"
  for i in $(seq 1 5000); do echo "todo = 0|||never||0|chore number $i"; done
  for i in $(seq 1 1000); do echo "reminder = $((now + 86400 + i * 1800))|plain|Reminder number $i"; done
} >>"$mem"

start_zeppik big
pid=$ZPID
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 2

# cpu_over SECONDS: the program's CPU over that time, in per cent of one core; rss: its resident memory in MB.
cpu_over() {
  local hz c0 c1
  hz=$(getconf CLK_TCK)
  c0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$1"
  c1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  echo "scale=1; 100 * ($c1 - $c0) / $hz / $1" | bc
}
rss() { awk '/VmRSS/{printf "%.0f", $2 / 1024}' "/proc/$pid/status"; }

before_cpu=$(cpu_over 5)
before_rss=$(rss)
chat_send "$chat" "what is on my list"
spoken_match "You have 5.?000 things on your list; the first three are 1\. chore number 1; 2\. chore number 2; 3\. chore number 3 .*the Tasks page has them all" 15 ||
  fail "the long list was not summarised: $(spoken_text | cut -c1-400)"
[ "$(wc -c <"$T/spoken")" -lt 2000 ] || fail "the character said $(wc -c <"$T/spoken") bytes"
sleep 3
import -window "$chat" "$ARTIFACTS/big_lists_chat.png" 2>/dev/null
after_cpu=$(cpu_over 5)
after_rss=$(rss)
kill -0 "$pid" 2>/dev/null || fail "the program ended"
echo "with 5,000 to-dos and 1,000 reminders: before the question ${before_cpu}% of a core, ${before_rss} MB;" \
     "after it, idle ${after_cpu}% of a core, ${after_rss} MB"
quit_with_double_esc
exit 0
