#!/usr/bin/env bash
# The real program on monitors of uneven layouts under Xvfb with openbox, at scale 1 (Xft.dpi 96) and 2 (192). The
# monitors are set through RandR by a helper client that stays connected for the whole run (the server drops a
# monitor once the client that set it goes). The character's and the app window's windows have their pixel size;
# the character dropped over each monitor lands on that monitor's own floor; the monitor it stands on taken away,
# it comes onto a remaining one and stands on that one's floor.
# Usage: displays_e2e.sh <path to zeppik> <path to the monitors helper> <folder for the screenshots>
#        <layout: beside|stacked|primary_right> <scale: 1|2>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
MONITORS=${2:?path to the monitors helper}
ARTIFACTS=${3:?folder for the screenshots}
LAYOUT=${4:?layout}
SCALE=${5:?scale}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import python3
export E2E_SCREEN=3200x1800x24
e2e_start_desktop "$LAYOUT at scale $SCALE"
mkdir -p "$ARTIFACTS"

# The monitors, each "name WxH+X+Y" in pixels; the first takes the screen's own output.
case "$LAYOUT" in
  beside)  # a tall monitor beside a short one, their tops level
    MONS=("tall 1280x1600+0+0" "short 1920x900+1280+0") ;;
  stacked)  # one above the other, the lower one narrower and set in
    MONS=("upper 1920x1200+0+0" "lower 1280x600+320+1200") ;;
  primary_right)  # the primary on the right, lower than the one on its left, with a gap between them
    MONS=("left 1280x720+0+0" "right 1600x1200+1400+300") ;;
  *) fail "no such layout: $LAYOUT" ;;
esac

coproc MON { "$MONITORS"; }
STARTED+=("$MON_PID")
monitor() {
  local answer
  echo "$*" >&"${MON[1]}"
  read -r -t 10 answer <&"${MON[0]}" || fail "the monitors helper did not answer '$*'"
  [ "$answer" = ok ] || { [ "${answer#error: no RandR}" != "$answer" ] && { echo "SKIP: $answer"; exit 77; }; fail "$answer"; }
}
monitor only ${MONS[0]}
if [ "$LAYOUT" = primary_right ]; then monitor add ${MONS[1]} primary; else monitor add ${MONS[1]}; fi

k=$SCALE
set_dpi $((96 * k))

start_zeppik zeppik
root=$(sized_window "$ZPID" $((150 * k)) $((170 * k))) || fail "no $((150 * k))x$((170 * k)) character window"
chat=$(find_window "$ZPID" '^Talk to Zeppik$' 15) || fail "no app window at start"
read -r _ _ cw ch <<<"$(geometry "$chat")"
[ "$cw" = $((500 * k)) ] && [ "$ch" = $((560 * k)) ] || fail "the app window is ${cw}x${ch}, not $((500 * k))x$((560 * k))"
# Out of the way of the drops.
focus_window "$chat"
hold ctrl+w
gone "$ZPID" '^Talk to Zeppik$' 5 || fail "Ctrl+W did not close the app window"

# mon_field NAME FIELD: x, y, w or h of a monitor of the layout, in pixels.
mon_field() {
  local m name geo
  for m in "${MONS[@]}"; do
    read -r name geo <<<"$m"
    [ "$name" = "$1" ] || continue
    python3 - "$geo" "$2" <<'EOF'
import re, sys
w, h, x, y = map(int, re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", sys.argv[1]).groups())
print({"x": x, "y": y, "w": w, "h": h}[sys.argv[2]])
EOF
  done
}

# on_floor_of NAME: the character's window stands on the floor of monitor NAME now: its bottom is the monitor's
# bottom (the character's box ends on it; seated on its bench there, which sits the window up to ten points
# lower, counts too) and its middle lies on the monitor.
on_floor_of() {
  local mx my mw mh x y w h
  mx=$(mon_field "$1" x); my=$(mon_field "$1" y); mw=$(mon_field "$1" w); mh=$(mon_field "$1" h)
  read -r x y w h <<<"$(geometry "$root")"
  [ $((y + h)) -ge $((my + mh - 4 * k)) ] && [ $((y + h)) -le $((my + mh + 10 * k)) ] &&
    [ $((x + w / 2)) -ge "$mx" ] && [ $((x + w / 2)) -lt $((mx + mw)) ]
}

# landed_on NAME [seconds]: the character has come down on the floor of monitor NAME and stays on it (it may walk
# along it) for a second.
landed_on() {
  local name=$1 limit=${2:-6} b mx my mw mh
  for _ in $(seq 1 $((limit * 4))); do
    if on_floor_of "$name"; then
      sleep 1
      on_floor_of "$name" && return 0
    fi
    sleep 0.25
  done
  b=$(geometry "$root")
  mx=$(mon_field "$name" x); my=$(mon_field "$name" y); mw=$(mon_field "$name" w); mh=$(mon_field "$name" h)
  echo "the character's window is at $b; monitor $name is ${mw}x${mh}+${mx}+${my}"
  return 1
}

# drop_over NAME: picks the character up and lets it go over the upper middle of monitor NAME.
drop_over() {
  local name=$1 tx ty fx fy gx gy i x y w h
  tx=$(( $(mon_field "$name" x) + $(mon_field "$name" w) / 2 ))
  ty=$(( $(mon_field "$name" y) + $(mon_field "$name" h) / 4 ))
  for _ in 1 2 3; do
    read -r fx fy _ _ <<<"$(figure_offset "$root")"
    xdotool mousemove --window "$root" "$fx" "$fy" mousedown 1
    eval "$(xdotool getmouselocation --shell | sed 's/^/M_/')"
    gx=$M_X; gy=$M_Y
    for i in $(seq 1 20); do
      xdotool mousemove $((gx + (tx - gx) * i / 20)) $((gy + (ty - gy) * i / 20))
      sleep 0.04
    done
    sleep 0.3
    xdotool mouseup 1
    # Let go over the monitor: the window is there, not on the floor it was picked up from.
    read -r x y w h <<<"$(geometry "$root")"
    [ $((x + w / 2)) -ge $((tx - 200 * k)) ] && [ $((x + w / 2)) -le $((tx + 200 * k)) ] && return 0
    echo "let go at $x $y for $tx $ty"
    sleep 1
  done
  import -window root "$ARTIFACTS/displays_${LAYOUT}_scale${k}_carry.png" 2>/dev/null
  fail "the character could not be carried over monitor $name"
}

names=()
for m in "${MONS[@]}"; do names+=("${m%% *}"); done
for name in "${names[1]}" "${names[0]}" "${names[1]}"; do
  drop_over "$name"
  landed_on "$name" || fail "dropped over monitor $name, the character did not land on its floor"
  echo "landed on $name: $(geometry "$root")"
done
import -window root "$ARTIFACTS/displays_${LAYOUT}_scale${k}.png" 2>/dev/null

# The monitor under the character taken away: it comes onto the one that is left.
monitor del "${names[1]}"
landed_on "${names[0]}" 10 || fail "with monitor ${names[1]} gone the character is not on ${names[0]}'s floor"
echo "after ${names[1]} went: $(geometry "$root")"
kill -0 "$ZPID" || fail "the program ended"
echo PASS
