#!/usr/bin/env bash
# End-to-end run of a show through the real program under Xvfb with openbox: "skydive" typed into the app window's
# chat opens a "Zeppik skydive" stage window on the display, the character's lines reach the speech tool (a
# recording stand-in) and the chat, the stop button of the app window's notice strip ends the show and its stage
# window goes; a butterfly asked for in the chat flies in on the sky overlay. Screenshots of the stage, the app
# window and the overlay are kept.
# Usage: acts_e2e.sh <path to zeppik> <folder for the screenshots>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import convert
e2e_start_desktop
mkdir -p "$ARTIFACTS"

# ---- a recording stand-in for the speech tool: each spoken text is appended to a file ----

mkdir -p "$T/bin"
printf '#!/bin/sh\ncat >>"%s/spoken"\nprintf "\\n" >>"%s/spoken"\n' "$T" "$T" >"$T/bin/espeak-ng"
chmod +x "$T/bin/espeak-ng"
export PATH="$T/bin:$PATH"

send() { send_to_chat "$1"; }

# spoken TEXT [SECONDS]: waits until the speech tool was given TEXT.
spoken() {
  local n=$(( ${2:-10} * 10 ))
  for _ in $(seq 1 "$n"); do
    grep -qF "$1" "$T/spoken" 2>/dev/null && return 0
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

# 1. The request: the act's own chat line, then the show's first line, and its stage window on the display.
send "skydive"
spoken "Skydiving time! Here comes my ride" 10 || fail "the show did not start: $(cat "$T/spoken" 2>/dev/null)"
grep -qE "Parachute packed! Probably.|To the skies!" "$T/spoken" || fail "no chat line of the act: $(cat "$T/spoken")"
stage=$(find_window "$pid" '^Zeppik skydive$' 5) || fail "no stage window"
[ "$(xdotool search --all --pid "$pid" --name '^Zeppik skydive$' 2>/dev/null | wc -l)" = 1 ] ||
  fail "not one stage window for the one display"
read -r sx sy sw sh <<<"$(geometry "$stage")"
[ "$sw" = 1440 ] && [ "$sh" = 900 ] || fail "the stage is ${sw}x${sh}, not the whole display"
xprop -id "$stage" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "the stage is not above other windows"
xprop -id "$stage" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the stage is in the task bar"
sleep 1.5  # the plane comes in
import -window root "$ARTIFACTS/skydive_stage.png" 2>"$T/import.err" || fail "no screenshot of the stage"

# 2. The notice strip's stop button (red, at the top of the app window) ends the show; the stage goes.
shot="$ARTIFACTS/skydive_app_window.png"
import -window "$chat" "$shot" 2>"$T/import.err" || fail "no screenshot of the app window"
read -r bx by <<<"$(convert "$shot" -crop 500x200+0+0 +repage txt:- 2>/dev/null |
  awk -F'[,:() ]+' '/^[0-9]/ { r=$3; g=$4; b=$5; if (r > 170 && g < 110 && b < 110) { n++; sx += $1; sy += $2 } }
                    END { if (n > 20) printf "%d %d\n", sx / n, sy / n }')"
[ -n "${bx:-}" ] || fail "no stop button in the app window's notice strip"
read -r cx cy cw ch <<<"$(geometry "$chat")"
xdotool mousemove --sync $((cx + bx)) $((cy + by))
sleep 0.3
xdotool click 1
gone "$pid" '^Zeppik skydive$' 3 || fail "the stage window stayed after the stop"
kill -0 "$pid" || fail "the program ended"
# The show was stopped before its landing: no score was said.
grep -q "points off\|from the bullseye\|Bullseye" "$T/spoken" && fail "the show went on to its landing"

# 3. A visitor: "butterfly" brings one in from a side of the display on the sky overlay.
send "a butterfly"
find_window "$pid" '^Zeppik weather$' 10 >/dev/null || fail "no sky overlay for the butterfly"
sleep 2
import -window root "$ARTIFACTS/visitor_sky.png" 2>"$T/import.err" || fail "no screenshot of the sky overlay"
exit 0
