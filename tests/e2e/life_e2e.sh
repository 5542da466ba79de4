#!/usr/bin/env bash
# End-to-end runs of the character's life on the desktop: the real program under Xvfb with openbox.
# Usage: life_e2e.sh <path to zeppik> <case>
# Cases: walk, perch, closed, closed_last, stroke, drag, quit. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
CASE=${2:?case name}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo xmessage
e2e_start_desktop "$CASE"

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

# The floor line of the 1440 by 900 screen without panels: 900 - 170.
FLOOR=730

on_floor() { read -r _ y < <(root_xy "$W"); [ "$y" -ge $((FLOOR - 2)) ] && [ "$y" -le $((FLOOR + 2)) ]; }
# on_ground: on the floor, or already seated on its bench there (the seat sits the window a few points lower), as a
# character that started near its bench is before a slow machine has looked.
on_ground() { read -r _ y < <(root_xy "$W"); [ "$y" -ge $((FLOOR - 2)) ] && [ "$y" -le $((FLOOR + 10)) ]; }

# far_bench: a new character walks to its home and sits there; with its bench saved at the far right it walks there
# along the floor first.
far_bench() {
  mkdir -p "$XDG_DATA_HOME/Zeppik" && chmod 700 "$XDG_DATA_HOME/Zeppik"
  printf 'home = bench\nbench = 1250.0,756.0\n' >>"$XDG_DATA_HOME/Zeppik/memory.txt"
}

# stand_on_window: another program's window in front (M, MPID); the character starts and lands on its top.
stand_on_window() {
  window_to_stand_on
  start_character
  read -r _ top < <(root_xy "$M")
  standing() {
    read -r cx cy < <(root_xy "$W")
    [ $((cy + 165)) -ge $((top - 40)) ] && [ $((cy + 165)) -le $((top + 5)) ] && [ $((cx + 75)) -ge 400 ] &&
      [ $((cx + 75)) -le 920 ]
  }
  wait_for 20 standing || fail "the character did not land on the window top at y $top: $(root_xy "$W")"
}

case "$CASE" in
walk)
  far_bench
  start_character
  # Where it first showed: on a slow machine it may have walked all the way to its bench (and sat down) before it
  # is seen on the floor, and a walk that has ended counts as well as one going on.
  read -r x_first _ < <(root_xy "$W")
  wait_for 5 on_ground || fail "the character is not on the floor: $(root_xy "$W")"
  read -r x0 _ < <(root_xy "$W")
  moved=""
  for _ in $(seq 1 80); do
    read -r x _ < <(root_xy "$W")
    if [ $((x - x0)) -ge 5 ] || [ $((x0 - x)) -ge 5 ] || [ $((x - x_first)) -ge 5 ] || [ $((x_first - x)) -ge 5 ]; then
      moved=$x
      break
    fi
    sleep 0.1
  done
  [ -n "$moved" ] || fail "the character stood at x $x0 for 8 s (first seen at x $x_first)"
  echo "PASS: the character walks along the floor (x $x_first -> $moved)"
  ;;

perch)
  # A window of another program in front: the character hops onto its top, and falls when it closes.
  stand_on_window
  kill "$MPID"
  wait "$MPID" 2>/dev/null
  wait_for 15 on_floor || fail "the character did not fall when the window closed: $(root_xy "$W")"
  echo "PASS: the character stood on the window's top and fell to the floor when it closed"
  ;;

closed | closed_last)
  # The window it stands on closes: the character comes down at once, not after the window scan's pace or the
  # longer wait kept for a list that could not be read. With "closed" a small window of another program that names
  # no process either (a second xmessage) stays open: it is not taken for the one that went.
  if [ "$CASE" = closed ]; then
    xmessage -title another -geometry 200x120+900+650 "Another window" >/dev/null 2>&1 &
    STARTED+=($!)
    sleep 0.5
  fi
  stand_on_window
  sleep 1
  read -r _ stood < <(root_xy "$W")
  kill "$MPID"
  wait "$MPID" 2>/dev/null
  # Down on the floor, or (with "closed") on the other window's top, 270 points lower, where a fall near its right
  # end lands; either way well below where it stood.
  came_down() {
    read -r cx cy < <(root_xy "$W")
    on_floor || { [ "$CASE" = closed ] && [ "$cy" -ge $((stood + 150)) ] && [ $((cx + 75)) -ge 880 ] &&
      [ $((cx + 75)) -le 1120 ]; }
  }
  wait_for 5 came_down || fail "5 s after its window closed the character was at $(root_xy "$W"), not on the floor"
  echo "PASS: the window it stood on closed and the character came down within 5 s (at $(root_xy "$W"))"
  ;;

stroke)
  # Stroked on a window top as on the floor: the pointer back and forth over its figure twelve times, at about 120
  # points per second, brings a petting line.
  e2e_record_speech
  stand_on_window
  # Seated in its corner: it has said so and its window has stood still for a second (a slow start may still be on
  # its way there, or hopping, when a fixed wait ends). On a loaded machine, with the first start's greeting and the
  # day's summary said first, ten seconds ran out once with the character still on its way.
  corner_seated() {
    local a
    grep -q "Corner seat" "$T/spoken" || return 1
    a=$(root_xy "$W"); sleep 1; [ "$a" = "$(root_xy "$W")" ]
  }
  wait_for 20 corner_seated || fail "the character did not sit down in its corner: $(root_xy "$W"); said: $(tr '\n' ' ' <"$T/spoken")"
  read -r dx dy wx wy <<<"$(figure_offset "$W")"
  : >"$T/spoken"
  for _ in $(seq 1 12); do
    for k in 0 1 2 3 4 5 -5 -4 -3 -2 -1 0; do
      [ "$k" -ge 0 ] && off=$((k * 6 - 15)) || off=$((-k * 6 - 15))
      xdotool mousemove $((wx + dx + off)) $((wy + dy))
      sleep 0.05
    done
  done
  grep -qE "Hehe, that tickles!|Aww, thank you!|More please!|I like you too!" "$T/spoken" ||
    fail "stroking the character on the window top brought no petting line: $(tr '\n' ' ' <"$T/spoken")"
  echo "PASS: stroked on a window top, the character said: $(tr '\n' ' ' <"$T/spoken")"
  ;;

drag)
  far_bench
  start_character
  wait_for 5 on_ground || fail "not on the floor: $(root_xy "$W")"
  read -r x0 y0 < <(root_xy "$W")
  # Take hold of the body and carry it 400 points up and across, slowly, then let go.
  # The press goes to the figure's place in its window wherever the window is by then: a character on its way home
  # walks on while its picture is read.
  read -r fx fy _ _ <<<"$(figure_offset "$W")"
  xdotool mousemove --window "$W" "$fx" "$fy" mousedown 1
  eval "$(xdotool getmouselocation --shell | sed 's/^/M_/')"
  gx=$M_X; gy=$M_Y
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
  wait_for 10 on_ground || fail "did not come down after the drop: $(root_xy "$W")"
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
