#!/usr/bin/env bash
# End-to-end run of the app window through the real program under Xvfb with openbox as window manager: Ctrl+W
# closes it, a double-click on the character opens it, a typed reminder gets its reply and its card and is saved
# in memory.txt (screenshots of the Chat page while the reply is pending and after it are kept), Ctrl+W closes it
# again, and with the dark appearance set the page is dark (a screenshot is kept).
# Usage: app_window_e2e.sh <path to zeppik> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshot}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop
mkdir -p "$ARTIFACTS"

# ---- the run ----

"$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
root=$(find_window "$pid" '^Zeppik$') || fail "no character window"
title='^Talk to Zeppik$'

# 1. The app window is open at start; Ctrl+W closes it.
chat=$(find_window "$pid" "$title" 15) || fail "no app window at start"
focus_window "$chat"
hold ctrl+w
gone "$pid" "$title" 5 || fail "Ctrl+W did not close the app window"
kill -0 "$pid" || fail "the program ended with the app window"

# 2. A double-click on the character opens it again.
sleep 1  # the character has settled on the floor by now
# Aimed at the figure's place in the character's window wherever the window is by then: a walking character goes on
# while its picture is read, and without a compositor its window takes the pointer only inside the figure. A
# double-click that still missed is given again.
chat=
for _ in 1 2 3; do
  read -r dx dy _ _ <<<"$(figure_offset "$root")"
  xdotool mousemove --window "$root" "$dx" "$dy" click --repeat 2 --delay 90 1
  chat=$(find_window "$pid" "$title" 3) && break
done
[ -n "$chat" ] || fail "a double-click on the character did not open the app window"
xprop -id "$chat" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the app window is not above other windows"
read -r cx cy cw ch <<<"$(geometry "$chat")"
[ "$cw" = 500 ] && [ "$ch" = 560 ] || fail "the app window is ${cw}x${ch}, not 500x560"

# 3. A reminder typed into the chat input (the row at the bottom of the window) and sent with Return.
click_chat_input "$chat"
type_slowly "remind me to stretch in 20 minutes"
hold Return
# While the reply is pending the typing dots show under the user's line.
import -window "$chat" "$ARTIFACTS/app_window_typing.png" 2>"$T/import.err" || fail "no screenshot of the app window"
# The reply follows its thinking delay (at most 2.3 s); the new reminder is saved at once.
mem="$XDG_DATA_HOME/Zeppik/memory.txt"
saved=0
for _ in $(seq 1 100); do
  if [ -f "$mem" ] && grep -q '^reminder = [0-9]*|plain|Time to stretch!$' "$mem"; then saved=1; break; fi
  sleep 0.1
done
[ "$saved" = 1 ] || fail "memory.txt holds no reminder to stretch: $(grep '^reminder' "$mem" 2>/dev/null)"
sleep 1  # the card's arrival animation
shot="$ARTIFACTS/app_window_chat.png"
import -window "$chat" "$shot" 2>"$T/import.err" || fail "no screenshot of the app window"
colours=$(convert "$shot" -format %k info: 2>/dev/null)
[ "${colours:-0}" -gt 50 ] || fail "the screenshot looks empty ($colours colours)"

# 4. Ctrl+W closes the window; the character stays.
focus_window "$chat"
hold ctrl+w
gone "$pid" "$title" 5 || fail "Ctrl+W did not close the app window the second time"
kill -0 "$pid" || fail "the program ended"
find_window "$pid" '^Zeppik$' 2 >/dev/null || fail "the character window went away"
light=$(convert "$shot" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null)

# 5. The dark look: set in memory.txt while the program is closed, seen at the next start (the reminder is kept).
kill -TERM "$pid"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end on SIGTERM"
grep -q '^reminder = [0-9]*|plain|Time to stretch!$' "$mem" || fail "the reminder was lost at exit"
sed -i 's/^appearance = .*$/appearance = dark/' "$mem"
grep -q '^appearance = dark$' "$mem" || echo "appearance = dark" >>"$mem"
"$BIN" >"$T/zeppik2.out" 2>"$T/zeppik2.err" &
pid=$!
STARTED+=("$pid")
chat=$(find_window "$pid" "$title" 15) || fail "no app window at the second start"
sleep 1.5
dark_shot="$ARTIFACTS/app_window_dark.png"
import -window "$chat" "$dark_shot" 2>"$T/import.err" || fail "no screenshot of the dark app window"
dark=$(convert "$dark_shot" -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null)
awk -v l="$light" -v d="$dark" 'BEGIN { exit !(l > 0.7 && d < 0.35) }' \
  || fail "the light page has mean brightness $light and the dark one $dark"
echo "PASS: Ctrl+W closes the app window, a double-click opens it, a typed reminder is saved, the dark look shows" \
  "(screenshots in $ARTIFACTS)"
exit 0
