#!/usr/bin/env bash
# Golf played by the user in the real program under Xvfb with openbox, at scale 1 (Xft.dpi 96) or 2 (192): the
# Golf tile of the app window's Fun page starts the user's turn with a "Zeppik aim" window; drives dragged
# straight back bring the ball near the hole; then putts of 40 and 150 pixels, dragged with xdotool as a person
# drags (press, several moves, release), roll the ball as far as their pull asks for (the pull in points over 240
# of the putter's 520 points a second, slowed by 320 points a second a second), each counted as a stroke, also when
# pulled back from the ball past the character; a drag of a few pixels is no putt: the ball stays and no stroke is
# counted. The ball is found on screenshots of the screen.
# Screenshots before and after each putt are kept in the artifacts folder.
# Given "bare", no compositor runs: the aim window, cut to what it draws, shows the course and the character around
# it (the ball and the flag are still found on the screen) and still takes the drags on its empty parts.
# Usage: golf_e2e.sh <path to zeppik> <folder for the screenshots> <scale: 1|2> [bare]. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
S=${3:?scale}
BARE=${4:-}
HERE=$(cd "$(dirname "$0")" && pwd)

source "$HERE/lib.sh"
if [ "$BARE" = bare ]; then
  e2e_require_tools Xvfb openbox xdotool xprop xwininfo import convert python3
else
  e2e_require_tools Xvfb openbox xdotool xprop xwininfo import convert python3 xcompmgr
fi
export E2E_SCREEN=$((1440 * S))x$((900 * S))x24
e2e_start_desktop "golf at scale $S${BARE:+ without a compositor}"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"
e2e_record_speech
set_dpi $((96 * S))
# A compositor blends the aim window over the course, so that the screenshots show the ball beneath it; without one
# the aim window's outline is cut to what it draws.
if [ "$BARE" != bare ]; then
  xcompmgr >"$T/xcompmgr.log" 2>&1 &
  STARTED+=($!)
  sleep 0.5
fi
SUFFIX=${S}${BARE:+_bare}

# Pixels of the screen; the floor line of the display is 5 points above its bottom.
W=$((1440 * S)) H=$((900 * S))
reactions="So close!|Just a tap-in now.|Nice shot!|Hmm, not bad."

spoken() { spoken_match "$@"; }
reaction_count() { grep -cE "$reactions" "$T/spoken" 2>/dev/null; }

# ball_x: the ball's x on the screen in pixels (one decimal), or nothing when it is not seen on the floor.
ball_x() {
  import -window root -depth 8 ppm:- 2>/dev/null | python3 "$HERE/golf_ball.py" $((H - 20 * S)) "$H" "$S" | awk '{print $1}'
}

# ball_at_rest: the ball's x once two looks 0.4 s apart agree (within a pixel); nothing after 8 s without.
ball_at_rest() {
  local a b
  a=$(ball_x)
  for _ in $(seq 1 20); do
    sleep 0.4
    b=$(ball_x)
    if [ -n "$a" ] && [ -n "$b" ] && awk -v a="$a" -v b="$b" 'BEGIN{exit !((a-b)^2 <= 1)}'; then
      echo "$b"
      return 0
    fi
    a=$b
  done
  return 1
}

# flag_x: the x in pixels of the middle of the hole's red flag.
flag_x() {
  import -window root -depth 8 ppm:- 2>/dev/null | python3 "$HERE/golf_ball.py" $((H - 100 * S)) $((H - 60 * S)) "$S" flag |
    awk '{print $1}'
}

# drag_back PIXELS: a press at the drag spot, six moves away from the hole adding up to PIXELS, the release. The
# press comes with the first two moves at once, as from a hand already moving when the button goes down, and the
# hand goes on 20 points after letting go: the pull is from where the button went down to where it came up.
drag_back() {
  local k
  xdotool mousemove --sync "$ax" "$ay"
  sleep 0.2
  xdotool mousedown 1 mousemove $((ax - side * $1 / 6)) "$ay" mousemove $((ax - side * $1 * 2 / 6)) "$ay"
  for k in 3 4 5 6; do
    sleep 0.05
    xdotool mousemove $((ax - side * $1 * k / 6)) "$ay"
  done
  sleep 0.2
  xdotool mouseup 1 mousemove $((ax - side * ($1 + 20 * S))) "$ay"
}

# stroke PIXELS: drags back until a stroke is judged (a release before the character stands ready at the ball
# shoots nothing); sets after to where the ball came to rest. Fails after a dozen drags with no stroke.
stroke() {
  local n i
  n=$(reaction_count)
  for i in $(seq 1 12); do
    drag_back "$1"
    for _ in $(seq 1 40); do
      [ "$(reaction_count)" -gt "$n" ] && break 2
      sleep 0.1
    done
  done
  [ "$(reaction_count)" -gt "$n" ] || fail "a drag of $1 pixels never made a stroke: $(spoken_text)"
  after=$(ball_at_rest) || fail "the ball did not come to rest after a drag of $1 pixels"
}

"$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
figure=$(sized_window "$pid" $((150 * S)) $((170 * S))) || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1.5

# The Fun tab (the third of the tab row, 78 points down) and its Golf tile, scrolled to with the wheel.
tile=
for x in 185 170 200 215 155 230; do
  give_focus "$chat"
  read -r cx cy cw ch <<<"$(geometry "$chat")"
  click_at $((cx + x * S)) $((cy + 78 * S))
  sleep 0.5
  for turn in 0 1 2 3 4 5 6; do
    at=$(colour_in "$chat" 70 160 100)
    if [ -n "$at" ]; then
      read -r tx ty <<<"$at"
      [ "$ty" -le $((ch - 40 * S)) ] && { tile="$((cx + tx)) $((cy + ty))"; break 2; }
    fi
    # Not the Fun page (its first tile, Sky Shooter's, is missing): the next tab position.
    [ "$turn" = 0 ] && [ -z "$at" ] && [ -z "$(colour_in "$chat" 84 120 230)" ] && break
    xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch * 2 / 3))
    xdotool click --repeat 3 --delay 60 5
    sleep 0.4
  done
done
[ -n "$tile" ] || { import -window "$chat" "$ARTIFACTS/golf_fun_page_missing_$SUFFIX.png" 2>/dev/null; fail "no Golf tile on the Fun page"; }
click_at $tile
spoken "Fore! Time for a hole of golf." 5 || fail "golf did not start: $(spoken_text)"
spoken "drag back from anywhere and let go to shoot" 5 || fail "the user's turn did not start: $(spoken_text)"
find_window "$pid" '^Zeppik aim$' 5 >/dev/null || fail "no aim window"

# The drags are made in the upper part of the display, beside the app window, which may stay above the aim window.
read -r cx cy cw ch <<<"$(geometry "$chat")"
ay=$((250 * S))
sleep 1
x0=$(ball_at_rest) || { import -window root "$ARTIFACTS/golf_no_ball_$SUFFIX.png" 2>/dev/null; fail "no golf ball on the floor"; }
import -window root "$ARTIFACTS/golf_tee_$SUFFIX.png" 2>/dev/null
fx=$(flag_x)
[ -n "$fx" ] || fail "no flag over the hole"
side=$(awk -v f="$fx" -v b="$x0" 'BEGIN{print (f > b) ? 1 : -1}')
# The character shows on the screen through the aim window: its box there holds its figure, not the black of a
# window that hides everything beneath it.
read -r gx gy gw gh <<<"$(geometry "$figure")"
seen=$(import -window root -crop "${gw}x${gh}+${gx}+${gy}" -depth 8 ppm:- 2>/dev/null | python3 "$HERE/figure_spot.py")
[ -n "$seen" ] || { import -window root "$ARTIFACTS/golf_no_character_$SUFFIX.png" 2>/dev/null
  fail "the character does not show through the aim window"; }
# The drag spot: 300 points from the app window on the side the pull goes toward, kept on the display.
if [ "$side" = 1 ]; then ax=$((cx - 300 * S)); [ "$ax" -lt $((100 * S)) ] && ax=$((cx + cw + 400 * S)); else
  ax=$((cx + cw + 300 * S)); [ "$ax" -gt $((W - 100 * S)) ] && ax=$((cx - 400 * S)); fi

# Drives straight back: the ball rolls out (speed²/640 points at a speed of the pull over 240 of 1500) to about
# 100 points short of the hole, which the flag stands 8 points beside.
for _ in 1 2 3; do
  fx=$(flag_x)
  hole=$(awk -v f="$fx" -v s="$side" -v S="$S" 'BEGIN{print f - 8 * s * S}')
  far=$(awk -v h="$hole" -v b="$x0" -v S="$S" 'BEGIN{d = (h - b) / S; print (d < 0 ? -d : d)}')
  awk -v d="$far" 'BEGIN{exit !(d < 160)}' && break
  pull=$(awk -v d="$far" -v S="$S" 'BEGIN{printf "%d", sqrt(640 * (d - 100)) / 1500 * 240 * S}')
  stroke "$pull"
  want=$(awk -v p="$pull" -v S="$S" 'BEGIN{v = (p / S) / 240 * 1500; print v * v / 640 * S}')
  got=$(awk -v a="$x0" -v b="$after" 'BEGIN{d = b - a; print (d < 0 ? -d : d)}')
  echo "drive of $pull px: ball $x0 -> $after, rolled $got px, asked for $want px; hole at $hole"
  awk -v g="$got" -v w="$want" 'BEGIN{exit !(g >= 0.8 * w && g <= 1.2 * w)}' ||
    fail "a drive of $pull pixels rolled the ball $got pixels, not about $want"
  x0=$after
done
awk -v d="$far" 'BEGIN{exit !(d < 160 && d > 20)}' || fail "the drives left the ball $far points from the hole"

# The hand goes to the ball while the character walks up to it: quick sweeps about the ball, past the character.
# That is no poke: the character does not jump and the game goes on.
bx=${x0%.*}
for k in $(seq 1 60); do
  xdotool mousemove $((bx + (k % 2 ? 100 : -100) * S)) $((H - 40 * S))
  sleep 0.05
done
grep -qF "Whoa!" "$T/spoken" && fail "the pointer going to the ball startled the character: $(spoken_text)"
find_window "$pid" '^Zeppik aim$' 1 >/dev/null || fail "the game ended while the pointer went to the ball: $(spoken_text)"

# A drag too short to be a putt (under 12 points): no stroke, the ball stays.
n=$(reaction_count)
sleep 2
drag_back $((6 * S))
sleep 3
[ "$(reaction_count)" = "$n" ] || fail "a drag of $((6 * S)) pixels counted as a stroke: $(spoken_text)"
now=$(ball_at_rest) || fail "the ball did not stay at rest"
awk -v a="$x0" -v b="$now" 'BEGIN{exit !((a-b)^2 <= 1)}' || fail "a drag of $((6 * S)) pixels moved the ball $x0 -> $now"

# The putts: 40 and 150 pixels, pulled back from the ball itself, as a person putts: the pointer comes quickly over
# the character's feet, which is no poke that would make it jump and end the game.
for px in 40 150; do
  ax=${x0%.*} ay=$((H - 9 * S))
  import -window root "$ARTIFACTS/golf_before_putt_${px}_$SUFFIX.png" 2>/dev/null
  stroke "$px"
  import -window root "$ARTIFACTS/golf_after_putt_${px}_$SUFFIX.png" 2>/dev/null
  want=$(awk -v p="$px" -v S="$S" 'BEGIN{v = (p / S) / 240; if (v > 1) v = 1; v *= 520; print v * v / 640 * S}')
  got=$(awk -v a="$x0" -v b="$after" 'BEGIN{d = b - a; print (d < 0 ? -d : d)}')
  echo "putt of $px px: ball $x0 -> $after, rolled $got px, asked for $want px"
  awk -v g="$got" -v w="$want" -v S="$S" 'BEGIN{exit !(g >= 0.8 * w - 2 * S && g <= 1.2 * w + 2 * S)}' ||
    fail "a putt of $px pixels rolled the ball $got pixels, not about $want"
  x0=$after
done
echo "PASS: golf at scale $S: a too short drag made no stroke, putts of 40 and 150 pixels rolled as far as asked"
exit 0
