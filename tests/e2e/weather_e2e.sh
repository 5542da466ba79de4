#!/usr/bin/env bash
# End-to-end run of the weather through the real program under Xvfb with openbox, the screen split into two
# displays. Case "snow": "make it snow" typed into the app window's chat opens one "Zeppik weather" window per
# display, each covering its display; "stop the weather" ends the snow early (no new flakes come in at the top); a
# click over a window beneath the weather still reaches that window; the weather windows close once the last
# flakes and snow have gone. Case
# "ends": an earthquake asked for in the chat opens the weather windows and they close when it ends by itself.
# Screenshots of the snow are kept.
# Usage: weather_e2e.sh <path to zeppik> <click target helper> <folder for the screenshots> <case>.
# Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
TARGET=${2:?path to the click target helper}
ARTIFACTS=${3:?folder for the screenshots}
CASE=${4:?snow or ends}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import convert
e2e_start_desktop "weather $CASE"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"

# Two side-by-side displays of 720 by 900 on the one screen.
"$TARGET" --monitors 2 >"$T/monitors.out" 2>"$T/monitors.err" || fail "the screen could not be split: $(cat "$T/monitors.out")"

e2e_record_speech

# weather_windows: the viewable "Zeppik weather" windows of the program, one id a line.
weather_windows() {
  local w
  for w in $(xdotool search --all --pid "$pid" --name '^Zeppik weather$' 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$w"
  done
}

# weather_windows_are N [SECONDS]: waits until exactly N weather windows are viewable (a loaded machine can answer a
# window search late).
weather_windows_are() {
  for _ in $(seq 1 $(( ${2:-3} * 10 ))); do
    [ "$(weather_windows | wc -l)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# ---- the run ----

"$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1

if [ "$CASE" = ends ]; then
  chat_send "$chat" "an earthquake"
  spoken_match "Whoa! Earthquake!" 10 || fail "the earthquake did not start: $(cat "$T/spoken" 2>/dev/null)"
  find_window "$pid" '^Zeppik weather$' 5 >/dev/null || fail "no weather window"
  weather_windows_are 2 || fail "not one weather window per display: $(weather_windows | wc -l)"
  # Seven seconds of shaking, then the shake dies down within a moment and the windows go.
  sleep 5
  weather_windows_are 2 || fail "the weather windows closed before the earthquake ended"
  gone "$pid" '^Zeppik weather$' 8 || fail "the weather windows stayed after the earthquake ended"
  kill -0 "$pid" || fail "the program ended"
  exit 0
fi

# A window beneath the weather, on the right display (the app window stands on the left one).
"$TARGET" 860 300 420 260 >"$T/target.out" 2>"$T/target.err" &
STARTED+=($!)
for _ in $(seq 1 100); do grep -q mapped "$T/target.out" && break; sleep 0.05; done
grep -q mapped "$T/target.out" || fail "the click target did not show"
target=$(xdotool search --name '^Click target$' | head -n1)
[ -n "$target" ] || fail "no click target window"

# flakes_on_top: the light pixels in the top band of the right display, where new flakes come in.
flakes_on_top() {
  import -window root -crop 720x36+720+0 +repage "$T/top.png" 2>/dev/null || { echo 0; return; }
  convert "$T/top.png" txt:- 2>/dev/null |
    awk -F'[,:() ]+' '/^[0-9]/ { if ($3 > 150 && $4 > 150 && $5 > 150) n++ } END { print n + 0 }'
}

# 1. "make it snow": the chat's reply, the start line, and one weather window per display, each over its display.
chat_send "$chat" "make it snow"
spoken_match "Let it snow!|Br+! Snow!" 10 || fail "no reply to the request: $(cat "$T/spoken" 2>/dev/null)"
spoken_match "Ooh, it's snowing!" 10 || fail "the snow did not start: $(cat "$T/spoken" 2>/dev/null)"
find_window "$pid" '^Zeppik weather$' 5 >/dev/null || fail "no weather window"
sleep 0.5
weather_windows_are 2 || fail "not one weather window per display: $(weather_windows | wc -l)"
lefts=""
for w in $(weather_windows); do
  read -r wx wy ww wh <<<"$(geometry "$w")"
  [ "$ww" = 720 ] && [ "$wh" = 900 ] && [ "$wy" = 0 ] || fail "a weather window is ${ww}x${wh} at ${wx},${wy}"
  xprop -id "$w" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "a weather window is not above other windows"
  # Kept by the program, not framed by the window manager: its outline changes with every frame, and a frame
  # following it would lag behind.
  xwininfo -id "$w" | grep -q "Override Redirect State: yes" || fail "the window manager frames a weather window"
  lefts="$lefts $wx"
done
echo "$lefts" | grep -qw 0 && echo "$lefts" | grep -qw 720 || fail "the weather windows are at$lefts"
import -window root "$ARTIFACTS/weather_snow_e2e.png" 2>"$T/import.err" || fail "no screenshot of the snow"
[ "$(flakes_on_top)" -gt 0 ] || fail "no flakes coming in at the top while it snows"

# 2. "stop the weather" ends the snow early: no new flakes come in, the ones in the air still fall.
chat_send "$chat" "stop the weather"
spoken_match "Okay, clear skies!|Weather's off." 10 || fail "no reply to the stop: $(cat "$T/spoken")"
sleep 2.5
[ "$(flakes_on_top)" = 0 ] || fail "flakes still come in after the stop"
weather_windows_are 2 || fail "the weather windows closed while flakes were still falling"

# 3. A click over the window beneath reaches it through the weather.
read -r tx ty tw th <<<"$(geometry "$target")"
xdotool mousemove --sync $((tx + tw / 2)) $((ty + th / 2))
sleep 0.3
xdotool click 1
for _ in $(seq 1 40); do grep -q "^click" "$T/target.out" && break; sleep 0.05; done
grep -q "^click $((tx + tw / 2)) $((ty + th / 2))$" "$T/target.out" ||
  fail "the click did not reach the window beneath: $(cat "$T/target.out")"

# 4. The weather windows close once the last flakes have landed and the little snow on the floor has melted.
gone "$pid" '^Zeppik weather$' 60 || fail "the weather windows stayed after the snow had gone"
kill -0 "$pid" || fail "the program ended"
exit 0
