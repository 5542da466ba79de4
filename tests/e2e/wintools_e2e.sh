#!/usr/bin/env bash
# End-to-end runs of the window tools through the real program under Xvfb with openbox, with terminal windows of a
# stand-in program (named like xterm, started from its desktop entry in a private home):
#   tidy:  "tidy my windows" puts three terminals in a grid, "put my windows back" restores them;
#   work_tidy: the same in Work mode, the character seated at its desk;
#   setup: "save my windows as coding", the terminal closed, "set up for coding" starts it again from its desktop
#          entry and puts it back where it was;
#   lift:  "lift the xterm window", then the up arrow, pushes the terminal to the top of the screen;
#   close: "close xterm with the rifle" shoots one terminal's close button and that window closes.
# Frames are read back with xwininfo and the window manager's frame extents; what the character says is read from a
# recording stand-in for the speech tool. Screenshots of the window hand's props are kept in the artifacts folder.
# Usage: wintools_e2e.sh <zeppik> <terminal stand-in> <artifacts folder> <case>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
TERM_BIN=${2:?path to the terminal stand-in}
ARTIFACTS=${3:?folder for the screenshots}
CASE=${4:?case name}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop "$CASE"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS" "$T/bin" "$XDG_DATA_HOME/applications"

printf '#!/bin/sh\ncat >>"%s/spoken"\nprintf "\\n" >>"%s/spoken"\n' "$T" "$T" >"$T/bin/espeak-ng"
chmod +x "$T/bin/espeak-ng"
export PATH="$T/bin:$PATH"
# The terminal's desktop entry: a setup starts the program from here, never from a remembered path.
cat >"$XDG_DATA_HOME/applications/xterm.desktop" <<EOF2
[Desktop Entry]
Type=Application
Name=XTerm
StartupWMClass=XTerm
Exec="$TERM_BIN" -geometry 400x250+900+500
EOF2

# ---- helpers ----

# term GEOMETRY: starts a terminal; its pid is appended to TERMS.
TERMS=()
term() {
  "$TERM_BIN" -geometry "$1" >/dev/null 2>&1 &
  TERMS+=($!)
  STARTED+=($!)
}

# terminals: the ids of the viewable terminal windows.
terminals() {
  local w
  for w in $(xdotool search --all --class '^XTerm$' 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$w"
  done
}

# frame WINDOW: "x y width height" of the window with the window manager's frame around it.
frame() {
  local l r t b
  read -r x y w h <<<"$(geometry "$1")"
  read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')"
  echo $((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))
}

# frames: every terminal's frame, one a line, sorted.
frames() {
  local w
  for w in $(terminals); do frame "$w"; done | sort -n -k2 -k1
}

# near A B: two frames ("x y w h") within 3 points on every number.
near() {
  local a=($1) b=($2) i
  for i in 0 1 2 3; do
    local d=$((a[i] - b[i]))
    [ ${d#-} -le 3 ] || return 1
  done
}

# frames_are EXPECTED SECONDS: waits until the sorted frames match the lines of EXPECTED.
frames_are() {
  local want=$1 n=$(( $2 * 10 )) got ok
  for _ in $(seq 1 "$n"); do
    got=$(frames)
    ok=1
    if [ "$(echo "$got" | wc -l)" != "$(echo "$want" | wc -l)" ]; then ok=0; fi
    if [ "$ok" = 1 ]; then
      while read -r -u 3 g && read -r -u 4 e; do near "$g" "$e" || ok=0; done 3<<<"$got" 4<<<"$want"
    fi
    [ "$ok" = 1 ] && return 0
    sleep 0.1
  done
  echo "frames now:"; echo "$got"
  return 1
}

start_program() {
  "$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
  pid=$!
  STARTED+=("$pid")
  find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
  chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
  sleep 1
}

wait_terminals() {
  for _ in $(seq 1 100); do [ "$(terminals | wc -l)" = "$1" ] && return 0; sleep 0.05; done
  fail "expected $1 terminal windows, found $(terminals | wc -l)"
}

case "$CASE" in
tidy)
  term 500x300+60+60
  term 500x300+400+250
  term 500x300+800+450
  wait_terminals 3
  sleep 0.5
  before=$(frames)
  start_program
  send_to_chat "tidy my windows"
  said_aloud "Stand back: pulling the big lever!" 10 || fail "no opening line: $(cat "$T/spoken" 2>/dev/null)"
  sleep 0.4
  import -window root "$ARTIFACTS/wintools_lever.png" 2>/dev/null
  # The usable area is the whole 1440 by 900 screen: two over one.
  frames_are $'0 0 720 450\n720 0 720 450\n0 450 1440 450' 15 || fail "the terminals are not in a grid"
  said_aloud "Tidied: 3 windows in a grid!" 10 || fail "no closing line: $(cat "$T/spoken")"
  sleep 1
  send_to_chat "put my windows back"
  # A key lost on a loaded machine garbles the request: it is typed once more (the speech tool is given
  # "Rewinding..." as "Rewinding, ").
  said_aloud "Rewinding" 6 || send_to_chat "put my windows back"
  said_aloud "Windows put back where they were!" 15 || fail "no put-back line: $(cat "$T/spoken")"
  frames_are "$before" 5 || fail "the terminals are not back where they were: $before"
  echo "PASS: three terminals tidied into a grid and put back"
  ;;
work_tidy)
  term 500x300+60+60
  term 500x300+400+250
  wait_terminals 2
  sleep 0.5
  before=$(frames)
  start_program
  send_to_chat "work mode"
  find_window "$pid" '^Zeppik desk$' 15 >/dev/null || fail "Work mode showed no desk"
  sleep 2
  send_to_chat "tidy my windows"
  # In Work mode the opening remark goes to the desk's screen only; the closing line is said.
  said_aloud "Tidied: 2 windows in a grid!" 20 || fail "no closing line in Work mode: $(cat "$T/spoken")"
  grep -qF "tied up" "$T/spoken" && fail "the tidy was refused in Work mode: $(cat "$T/spoken")"
  import -window root "$ARTIFACTS/wintools_work_tidy.png" 2>/dev/null
  sleep 1
  send_to_chat "put my windows back"
  said_aloud "Windows put back where they were!" 15 || { send_to_chat "put my windows back";
    said_aloud "Windows put back where they were!" 15 || fail "no put-back line in Work mode: $(cat "$T/spoken")"; }
  frames_are "$before" 5 || fail "the terminals are not back where they were: $before"
  echo "PASS: in Work mode two terminals tidied and put back"
  ;;
setup)
  term 600x350+150+120
  wait_terminals 1
  sleep 0.5
  saved=$(frames)
  start_program
  send_to_chat "save my windows as coding"
  said_aloud "Say cheese, windows!" 10 || fail "no opening line: $(cat "$T/spoken" 2>/dev/null)"
  sleep 2.0
  import -window root "$ARTIFACTS/wintools_camera.png" 2>/dev/null
  said_aloud "Saved \"Coding\": XTerm." 10 || fail "no saved line: $(cat "$T/spoken")"
  mem="$XDG_DATA_HOME/Zeppik/memory.txt"
  grep -q "^setup = coding|XTerm;" "$mem" || fail "memory.txt has no coding setup: $(grep '^setup' "$mem")"
  grep "^setup = coding" "$mem" | grep -qF ";$(readlink -f "$TERM_BIN")" || fail "the setup names no program file"
  for p in "${TERMS[@]}"; do kill "$p"; done
  for _ in $(seq 1 50); do [ "$(terminals | wc -l)" = 0 ] && break; sleep 0.1; done
  [ "$(terminals | wc -l)" = 0 ] || fail "the terminal did not close"
  send_to_chat "set up for coding"
  said_aloud "Okay everybody, places!" 10 || fail "no opening line for the setup: $(cat "$T/spoken")"
  sleep 0.6
  import -window root "$ARTIFACTS/wintools_wave.png" 2>/dev/null
  said_aloud "\"Coding\" is all set up!" 20 || fail "no set-up line: $(cat "$T/spoken")"
  frames_are "$saved" 5 || fail "the terminal is not back where it was saved: $saved"
  echo "PASS: a saved setup brought its terminal back where it was"
  ;;
lift)
  term 500x300+700+560
  wait_terminals 1
  start_program
  w=$(terminals | head -n1)
  send_to_chat "lift the xterm window"
  said_aloud "Found XTerm's window. On my way!" 6 || send_to_chat "lift the xterm window"
  said_aloud "Found XTerm's window. On my way!" 10 || fail "no lift line: $(cat "$T/spoken" 2>/dev/null)"
  said_aloud "Got it! Press the up arrow and I'll push it all the way up." 20 || fail "not lifted: $(cat "$T/spoken")"
  import -window root "$ARTIFACTS/wintools_lift.png" 2>/dev/null
  read -r _ held_y _ _ <<<"$(frame "$w")"
  [ "$held_y" -lt 560 ] || fail "the lifted terminal did not go up: y $held_y"
  focus_window "$chat"
  hold Up
  said_aloud "All the way up! There you go, XTerm." 10 || fail "not pushed all the way up: $(cat "$T/spoken")"
  read -r _ top_y _ _ <<<"$(frame "$w")"
  [ "$top_y" -le 1 ] || fail "the terminal is not at the top of the screen: y $top_y"
  echo "PASS: the terminal was lifted and pushed to the top with the up arrow"
  ;;
close)
  term 500x300+700+200
  term 400x250+100+500
  wait_terminals 2
  start_program
  send_to_chat "close xterm with the rifle"
  said_aloud "Lock and load!" 6 || said_aloud "Stand back, I've got this!" 1 || send_to_chat "close xterm with the rifle"
  said_aloud "Lock and load!" 10 || said_aloud "Stand back, I've got this!" 1 || fail "no opening line: $(cat "$T/spoken" 2>/dev/null)"
  sleep 1.6
  import -window root "$ARTIFACTS/wintools_sharpshooter.png" 2>/dev/null
  said_aloud "Got it! XTerm's window is closed." 20 || fail "no closing line: $(cat "$T/spoken")"
  wait_terminals 1
  echo "PASS: the character shot one terminal's close button and the window closed"
  ;;
*) fail "unknown case $CASE" ;;
esac
