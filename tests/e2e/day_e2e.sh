#!/usr/bin/env bash
# End-to-end run of the day's helpers through the real program under Xvfb with openbox: the greeting of a new day
# is said at start; "I drank a glass of water" and "how much water" answer with the glass count, which memory.txt
# keeps; "morning briefing" gives the briefing; "watch my calendar" says that this computer has no calendar to read
# and memory.txt keeps the watch off. What the character says is read from a recording stand-in for espeak-ng.
# Usage: day_e2e.sh <path to zeppik>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo
e2e_start_desktop day
# No session bus: Evolution Data Server's calendars of the machine's own session must not answer here.
unset DBUS_SESSION_BUS_ADDRESS
mem="$XDG_DATA_HOME/Zeppik/memory.txt"

mkdir -p "$T/bin" "$XDG_DATA_HOME/Zeppik"
cat >"$T/bin/espeak-ng" <<STUB
#!/bin/sh
case " \$* " in
  *" --voices"*) exit 0 ;;
esac
cat >>"$T/spoken"
echo >>"$T/spoken"
STUB
chmod +x "$T/bin/espeak-ng"
export PATH="$T/bin:$PATH"
touch "$T/spoken"
# A known user, and no check-in question or automatic briefing to talk over the requests.
printf 'name = Sam\nbriefing = false\nmood_checkin = false\ngratitude = false\n' >>"$mem"


# wait_said TEXT [SECONDS]: waits until the character has said the text aloud.
wait_said() {
  local limit=$(( ${2:-10} * 10 ))
  for _ in $(seq 1 "$limit"); do
    spoken_text | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# send TEXT: typed into the chat input at the bottom of the app window and sent with Return.
send() {
  click_chat_input "$chat"
  # At a typing pace of about eleven keys a second; the toolkit queues typed characters, so none is lost.
  xdotool type --delay 90 "$1"
  sleep 0.2
  hold Return
}

"$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"

# 1. The greeting of a new day, by the time of day, with the name.
greeted=0
for _ in $(seq 1 80); do
  spoken_text | grep -qE "Good (morning|afternoon|evening), Sam!" && { greeted=1; break; }
  sleep 0.1
done
[ "$greeted" = 1 ] || fail "no greeting of the day was said: $(spoken_text)"
sleep 1

# 2. Water: the first glass of the day, then the count.
send "i drank a glass of water"
wait_said "Glass number 1! 7 to go today." || fail "the glass was not counted: $(spoken_text)"
sleep 1
send "how much water"
wait_said "1 of 8 glasses of water today. Streak: 0 days." || fail "no water count: $(spoken_text)"

# 3. The briefing on request.
send "morning briefing"
wait_said "Here's your $(date +'%A, %B %-d')." || fail "no briefing: $(spoken_text)"
wait_said "Your to-do list is clear." 2 || fail "the briefing has no to-do line: $(spoken_text)"

# 4. The calendar: this private home has none to read (no session bus for Evolution Data Server, no Calendars
# folder), and the character says so.
sleep 1
send "watch my calendar"
wait_said "I can't find a calendar I can read on this computer" || fail "no calendar line: $(spoken_text)"
spoken_text | grep -q "permission\|System Settings" && fail "the calendar line speaks of macOS: $(spoken_text)"
kill -0 "$pid" || fail "the program ended"
# The normal exit writes memory.txt: today's greeting, the glass, and the watch left off.
kill -TERM "$pid"
wait_exit "$pid" 10
grep -q "^last_greeted = $(date +%Y-%m-%d)$" "$mem" || fail "memory.txt does not keep today's greeting"
grep -q '^water_today = 1$' "$mem" || fail "memory.txt does not keep the glass: $(grep '^water' "$mem")"
grep -q "^water_date = $(date +%Y-%m-%d)$" "$mem" || fail "memory.txt does not date the glass"
grep -q '^calendar = true$' "$mem" && fail "memory.txt keeps the calendar watch on"
echo "PASS: greeting, water count kept in memory.txt, briefing, and the calendar's Linux answer"
exit 0
