#!/usr/bin/env bash
# End-to-end runs of the character's life on the desktop: the real program under Xvfb with openbox.
# Usage: life_e2e.sh <path to zeppik> <case>
# Cases: walk, perch, drag, quit. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
CASE=${2:?case name}

for tool in Xvfb openbox xdotool xprop xwininfo xmessage; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

T=$(mktemp -d "${TMPDIR:-/tmp}/zeppik-e2e.XXXXXX")
STARTED=()  # pids this script started, ended at exit

cleanup() {
  local pid
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
    pid=${STARTED[$i]}
    kill "$pid" 2>/dev/null
  done
  sleep 0.2
  for pid in "${STARTED[@]}"; do kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  rm -rf "$T"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($CASE): $*"
  for f in "$T"/*.err; do [ -s "$f" ] && { echo "--- $f"; tail -20 "$f"; }; done
  exit 1
}

# A private home: nothing touches the real one.
export HOME="$T/home"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_STATE_HOME="$HOME/.local/state"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$T/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset ZEPPIK_PERF

# ---- the X server and the window manager ----

Xvfb -displayfd 3 -screen 0 1440x900x24 -nolisten tcp 3>"$T/display" 2>"$T/xvfb.log" &
STARTED+=($!)
for _ in $(seq 1 100); do [ -s "$T/display" ] && break; sleep 0.05; done
[ -s "$T/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$T/display")"

openbox --sm-disable >"$T/openbox.log" 2>&1 &
STARTED+=($!)
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || fail "openbox did not start"

# ---- helpers ----

# start_zeppik NAME [VAR=value...]: starts the program; its pid is in ZPID, its streams in $T/NAME.out/.err.
start_zeppik() {
  local name=$1
  shift
  env "$@" "$BIN" >"$T/$name.out" 2>"$T/$name.err" &
  ZPID=$!
  STARTED+=("$ZPID")
}

# root_window PID [seconds]: prints the id of the window "Zeppik" of that process once it exists.
root_window() {
  local pid=$1 limit=${2:-15} w
  for _ in $(seq 1 $((limit * 20))); do
    w=$(xdotool search --all --pid "$pid" --name '^Zeppik$' 2>/dev/null | head -n1)
    if [ -n "$w" ]; then echo "$w"; return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# wait_exit PID SECONDS: waits for the process to end; its exit status is then in STATUS ("timeout" when it runs on).
wait_exit() {
  local pid=$1 limit=$2
  STATUS=timeout
  for _ in $(seq 1 $((limit * 20))); do
    if ! kill -0 "$pid" 2>/dev/null || [ "$(ps -o stat= -p "$pid" 2>/dev/null | cut -c1)" = Z ]; then
      wait "$pid"
      STATUS=$?
      return 0
    fi
    sleep 0.05
  done
}

# dismiss_alert SECONDS: answers the "already open" alert once it shows; fails when it never shows.
dismiss_alert() {
  local limit=$1 a
  for _ in $(seq 1 $((limit * 20))); do
    a=$(xdotool search --name '^Zeppik is already open$' 2>/dev/null | head -n1)
    if [ -n "$a" ]; then
      xdotool windowactivate --sync "$a" >/dev/null 2>&1
      xdotool key --clearmodifiers Return >/dev/null 2>&1
      return 0
    fi
    sleep 0.05
  done
  return 1
}

# press WINDOW KEY: the key goes down, stays down for a moment, and comes up.
press() {
  xdotool keydown --window "$1" "$2" 2>/dev/null
  sleep 0.25
  xdotool keyup --window "$1" "$2" 2>/dev/null
}

count_root_windows() { xdotool search --all --name '^Zeppik$' 2>/dev/null | wc -l; }

# app_window_shown PID: waits (at most 5 s) until the app window the program opens at start is on the screen, so
# keys sent to the character do not race with its appearance; returns quietly in a build without it.
app_window_shown() {
  local w
  for _ in $(seq 1 100); do
    for w in $(xdotool search --all --pid "$1" --name '^Talk to ' 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && { sleep 0.3; return 0; }
    done
    sleep 0.05
  done
  return 0
}

# ---- cases ----

# root_xy WINDOW: prints "x y" of the window's top-left on the screen.
root_xy() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
}

# start_character: starts the program and waits until its window is on the screen (W, ZPID).
start_character() {
  start_zeppik first "$@"
  W=$(root_window "$ZPID") || fail "no window named Zeppik"
  for _ in $(seq 1 100); do
    xwininfo -id "$W" 2>/dev/null | grep -q "Map State: IsViewable" && break
    sleep 0.05
  done
  sleep 0.5
}

# wait_for SECONDS COMMAND...: runs the command every 0.1 s until it succeeds; fails the case on time-out.
wait_for() {
  local limit=$1
  shift
  for _ in $(seq 1 $((limit * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The floor line of the 1440 by 900 screen without panels: 900 - 170.
FLOOR=730

on_floor() { read -r _ y < <(root_xy "$W"); [ "$y" -ge $((FLOOR - 2)) ] && [ "$y" -le $((FLOOR + 2)) ]; }

case "$CASE" in
walk)
  start_character
  wait_for 5 on_floor || fail "the character is not on the floor: $(root_xy "$W")"
  read -r x0 _ < <(root_xy "$W")
  moved=""
  for _ in $(seq 1 80); do
    sleep 0.1
    read -r x _ < <(root_xy "$W")
    if [ $((x - x0)) -ge 5 ] || [ $((x0 - x)) -ge 5 ]; then moved=$x; break; fi
  done
  [ -n "$moved" ] || fail "the character stood at x $x0 for 8 s"
  echo "PASS: the character walks along the floor (x $x0 -> $moved)"
  ;;

perch)
  # A window of another program in front: the character hops onto its top, and falls when it closes.
  xmessage -geometry 520x260+400+380 "A window to stand on" >"$T/xmessage.out" 2>"$T/xmessage.err" &
  MPID=$!
  STARTED+=("$MPID")
  for _ in $(seq 1 100); do
    # xmessage names its window after itself and sets no process id on it.
    M=$(xdotool search --name '^xmessage$' 2>/dev/null | head -n1)
    [ -n "$M" ] && xwininfo -id "$M" 2>/dev/null | grep -q "Map State: IsViewable" && break
    sleep 0.05
  done
  [ -n "${M:-}" ] || fail "xmessage shows no window"
  start_character
  read -r _ top < <(root_xy "$M")
  standing() {
    read -r cx cy < <(root_xy "$W")
    [ $((cy + 165)) -ge $((top - 40)) ] && [ $((cy + 165)) -le $((top + 5)) ] && [ $((cx + 75)) -ge 400 ] &&
      [ $((cx + 75)) -le 920 ]
  }
  wait_for 20 standing || fail "the character did not land on the window top at y $top: $(root_xy "$W")"
  kill "$MPID"
  wait "$MPID" 2>/dev/null
  wait_for 15 on_floor || fail "the character did not fall when the window closed: $(root_xy "$W")"
  echo "PASS: the character stood on the window's top and fell to the floor when it closed"
  ;;

drag)
  start_character
  wait_for 5 on_floor || fail "not on the floor: $(root_xy "$W")"
  read -r x0 y0 < <(root_xy "$W")
  # Take hold of the chest and carry it 400 points up and across, slowly, then let go.
  gx=$((x0 + 75))
  gy=$((y0 + 100))
  xdotool mousemove "$gx" "$gy"
  sleep 0.3
  xdotool mousedown 1
  tx=$gx
  [ "$gx" -lt 720 ] && dx=20 || dx=-20
  for i in $(seq 1 20); do
    tx=$((gx + dx * i))
    xdotool mousemove "$tx" $((gy - 20 * i))
    sleep 0.05
  done
  sleep 0.4
  read -r hx hy < <(root_xy "$W")
  xdotool mouseup 1
  [ $((hy)) -le $((y0 - 300)) ] || fail "held at y $hy, not carried up from $y0"
  [ $((hx - x0)) -ge 250 ] || [ $((x0 - hx)) -ge 250 ] || fail "held at x $hx, not carried across from $x0"
  wait_for 10 on_floor || fail "did not come down after the drop: $(root_xy "$W")"
  echo "PASS: a drag carried the character from ($x0, $y0) to ($hx, $hy) and it fell back to the floor"
  ;;

quit)
  start_character
  app_window_shown "$ZPID"
  press "$W" Escape
  sleep 0.5
  kill -0 "$ZPID" || fail "one Esc ended the program"
  press "$W" Escape
  wait_exit "$ZPID" 10; status=$STATUS
  [ "$status" = 0 ] || fail "double Esc ended with status $status"
  echo "PASS: Esc twice quits"
  ;;

*)
  echo "unknown case $CASE"
  exit 2
  ;;
esac
exit 0
