#!/usr/bin/env bash
# The chat's load: the real program under Xvfb and openbox with its app window open on the chat, sent a chat
# command every INTERVAL seconds (typed with xdotool) for SECS seconds, then left idle. Prints the process's CPU over
# the soak as a share of one core, and its resident memory at the start, at its peak, and after the idle spell.
# Usage: chat_soak.sh <path to zeppik> [soak seconds, default 120] [interval, default 2] [idle seconds, default 30]
# Exit 77 when Xvfb, openbox or xdotool is missing.
set -u
BIN=${1:?path to the zeppik binary}
SECS=${2:-120}
INTERVAL=${3:-2}
IDLE=${4:-30}

source "$(dirname "$0")/../../tests/e2e/lib.sh"
e2e_require_tools Xvfb openbox xdotool xwininfo
e2e_start_desktop chat_soak
e2e_record_speech
e2e_no_daily_questions
printf 'name = Sam\nbriefing = false\n' >>"$XDG_DATA_HOME/Zeppik/memory.txt"
unset DBUS_SESSION_BUS_ADDRESS
e2e_start_with_chat
Z=$ZPID
sleep 3  # settle after start-up

rss_kb() { awk '/^VmRSS:/{print $2}' "/proc/$Z/status"; }
anon_kb() { awk '/^RssAnon:/{print $2}' "/proc/$Z/status"; }
ticks() { awk '{print $14 + $15}' "/proc/$Z/stat"; }
hz=$(getconf CLK_TCK)

# Into the chat input once; every command after that is typed into it and sent with Return.
click_chat_input "$chat"
sleep 0.2

commands=("hello" "tell me a joke" "what time is it" "how are you" "what day is it" "thanks")
rss0=$(rss_kb)
anon0=$(anon_kb)
peak=$rss0
t0=$(date +%s.%N)
c0=$(ticks)
end=$(( $(date +%s) + SECS ))
n=0
while [ "$(date +%s)" -lt "$end" ]; do
  next=$(awk -v t="$(date +%s.%N)" -v i="$INTERVAL" 'BEGIN{printf "%.3f", t + i}')
  xdotool type --delay 35 "${commands[$((n % ${#commands[@]}))]}"
  xdotool key Return
  n=$((n + 1))
  r=$(rss_kb); [ "$r" -gt "$peak" ] && peak=$r
  while awk -v t="$(date +%s.%N)" -v e="$next" 'BEGIN{exit !(t < e)}'; do
    sleep 0.25
    r=$(rss_kb); [ "$r" -gt "$peak" ] && peak=$r
  done
done
c1=$(ticks)
t1=$(date +%s.%N)
kill -0 "$Z" 2>/dev/null || fail "the program ended during the soak"
# The idle spell: the last replies finish, then nothing is sent.
ci0=$(ticks); ti0=$(date +%s.%N)
sleep "$IDLE"
ci1=$(ticks); ti1=$(date +%s.%N)
rss_idle=$(rss_kb)
anon_idle=$(anon_kb)
said=$(grep -c . "$T/spoken" 2>/dev/null || echo 0)
awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v ci0="$ci0" -v ci1="$ci1" -v ti0="$ti0" -v ti1="$ti1" \
    -v hz="$hz" -v n="$n" -v said="$said" -v r0="$rss0" -v rp="$peak" -v ri="$rss_idle" -v a0="$anon0" -v ai="$anon_idle" 'BEGIN {
  printf "chat soak: %d commands over %.0f s, %d lines said: %.1f%% of one core\n", n, t1 - t0, said, 100 * (c1 - c0) / hz / (t1 - t0)
  printf "idle after: %.1f%% of one core over %.0f s\n", 100 * (ci1 - ci0) / hz / (ti1 - ti0), ti1 - ti0
  printf "RSS: start %.1f MB, peak %.1f MB, after idle %.1f MB (of it heap and other anonymous memory: %.1f MB at the start, %.1f MB after idle)\n", r0 / 1024, rp / 1024, ri / 1024, a0 / 1024, ai / 1024
}'
