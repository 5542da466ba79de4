#!/usr/bin/env bash
# End-to-end runs of the games through the real program under Xvfb with openbox:
#   shooter     on the app window's Fun page the Sky Shooter tile opens a "Zeppik game" window on every display
#               and minimises the app window; clicks at the falling balloons shoot and score; once the game is over
#               Escape ends it with "Good game! Let's play again sometime.", the window goes, the app window is
#               back, and memory.txt keeps the best score
#   pump        the Balloon Pump tile starts the game; a balloon pumped and tied off, then three popped while the
#               button is held, end it; its score is spoken and kept in memory.txt
#   basketball  the Basketball tile starts the user's turn with a "Zeppik aim" window; a drag back and a release
#               made with xdotool launch the ball, which flies, and the character reacts to the shot
#   soccer      the Soccer tile starts the penalty shootout in the user's turn; a dragged kick leaves from the
#               ball on the floor and the character reacts to it; Escape ends the sport
#   ride        asked in the chat to go skateboarding, the character rides its board along the floor, jumps with a
#               trick line and ends the ride with its end line
#   ride_after_fall  "go snowboarding" sent while the character falls from where it was dropped: the ride starts
#               once it has landed (its trick on the floor, its end line), and no visitor or other act comes first
# Screenshots of the Fun page, the game, its end panel and the aim window are kept in the artifacts folder.
# Usage: games_e2e.sh <path to zeppik> <folder for the screenshots> <case>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
CASE=${3:?case}
HERE=$(cd "$(dirname "$0")" && pwd)

source "$HERE/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import convert python3
e2e_start_desktop "$CASE"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"
mem="$XDG_DATA_HOME/Zeppik/memory.txt"

e2e_record_speech

# spoken TEXT [SECONDS]: waits until the speech tool was given a line matching the pattern TEXT.
spoken() {
  local n=$(( ${2:-10} * 10 ))
  for _ in $(seq 1 "$n"); do
    grep -qE "$1" "$T/spoken" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# fun_page: opens the Fun tab of the app window (its tab is the third of the tab row, 78 points down) and waits
# for the tile of colour R G B, scrolling the page down with the wheel while the tile is further down; sets tx, ty to
# the tile's centre on the screen.
fun_page() {
  local r=$1 g=$2 b=$3 x at turn
  give_focus "$chat"
  read -r cx cy cw ch <<<"$(geometry "$chat")"
  for x in 185 170 200 215 155 230; do
    click_at $((cx + x)) $((cy + 78))
    sleep 0.5
    for turn in 0 1 2 3 4 5 6 7; do
      at=$(colour_in "$chat" "$r" "$g" "$b")
      if [ -n "$at" ]; then
        read -r tx ty <<<"$at"
        # A tile only just in view is scrolled up a little more first.
        if [ "$ty" -le $((ch - 40)) ] || [ "$turn" = 7 ]; then
          tx=$((cx + tx)); ty=$((cy + ty))
          return 0
        fi
      elif [ "$turn" = 0 ] && [ -z "$(colour_in "$chat" 84 120 230)" ]; then
        break  # not the Fun page (its first tile, Sky Shooter's, is missing): try the next tab position
      fi
      xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch * 2 / 3))
      xdotool click --repeat 3 --delay 60 5
      sleep 0.4
    done
  done
  import -window "$chat" "$ARTIFACTS/fun_page_missing.png" 2>/dev/null
  return 1
}

"$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
pid=$!
STARTED+=("$pid")
find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
sleep 1.5

case "$CASE" in
shooter)
  fun_page 84 120 230 || fail "no Sky Shooter tile on the Fun page"
  import -window "$chat" "$ARTIFACTS/fun_page.png" 2>/dev/null
  click_at "$tx" "$ty"
  spoken "Sky Shooter! You aim, I shoot. Ready\?" 5 || fail "the game did not start: $(cat "$T/spoken" 2>/dev/null)"
  game=$(find_window "$pid" '^Zeppik game$' 5) || fail "no game window"
  displays=$(xrandr --listmonitors 2>/dev/null | awk 'NR==1{print $2}')
  [ "$(xdotool search --all --pid "$pid" --name '^Zeppik game$' 2>/dev/null | wc -l)" = "${displays:-1}" ] ||
    fail "not one game window per display"
  read -r gx gy gw gh <<<"$(geometry "$game")"
  [ "$gw" = 1440 ] || fail "the game window is $gw wide, not the display's width"
  sleep 0.5
  xprop -id "$chat" WM_STATE 2>/dev/null | grep -q Iconic || fail "the app window was not minimised"
  sleep 1.5
  import -window root "$ARTIFACTS/sky_shooter.png" 2>/dev/null
  # Shoot at the balloons until the game is over (balloons that reach the floor cost lives).
  shoot_until=$((SECONDS + 50))
  for n in $(seq 1 400); do
    [ "$SECONDS" -lt "$shoot_until" ] || break
    grep -qE "points|A new best" "$T/spoken" 2>/dev/null && break
    import -window root -depth 8 "$T/frame.ppm" 2>/dev/null
    [ "$n" = 8 ] && convert "$T/frame.ppm" "$ARTIFACTS/sky_shooter_play.png"
    at=$(python3 "$HERE/aim_at.py" 45 <"$T/frame.ppm")
    if [ -n "$at" ]; then
      # Three shots along the balloon's path, a little lower each time, for the time the picture took.
      read -r bx by <<<"$at"
      for lead in 0 30 60; do
        click_at "$bx" $((by + lead))
        sleep 0.05
      done
    else
      sleep 0.2
    fi
  done
  spoken "points|A new best" 30 || fail "the game never ended: $(cat "$T/spoken")"
  line=$(grep -E "points|A new best" "$T/spoken" | head -n1)
  score=$(echo "$line" | grep -oE '[0-9]+' | head -n1)
  [ "${score:-0}" -gt 0 ] || fail "no shot scored: $line"
  sleep 0.8
  import -window root "$ARTIFACTS/sky_shooter_end.png" 2>/dev/null
  give_focus "$game"
  hold Escape
  spoken "Good game! Let's play again sometime." 5 || fail "Escape did not end the game: $(cat "$T/spoken")"
  gone "$pid" '^Zeppik game$' 3 || fail "the game window stayed"
  for _ in $(seq 1 60); do
    xwininfo -id "$chat" 2>/dev/null | grep -q "Map State: IsViewable" && break
    sleep 0.05
  done
  xwininfo -id "$chat" 2>/dev/null | grep -q "Map State: IsViewable" || fail "the app window did not come back"
  # The best score reaches memory.txt (saved within a few seconds, or at the latest when the program ends).
  for _ in $(seq 1 80); do
    grep -q "^shooter_best = $score$" "$mem" 2>/dev/null && break
    sleep 0.1
  done
  if ! grep -q "^shooter_best = $score$" "$mem" 2>/dev/null; then
    kill -TERM "$pid"
    wait_exit "$pid" 10
  fi
  grep -q "^shooter_best = $score$" "$mem" || fail "memory.txt lacks shooter_best = $score: $(grep best "$mem")"
  echo "PASS: Sky Shooter from the Fun page scored $score, ended with Escape and kept its best"
  ;;
basketball)
  fun_page 222 110 40 || fail "no Basketball tile on the Fun page"
  import -window "$chat" "$ARTIFACTS/fun_page_sports.png" 2>/dev/null
  click_at "$tx" "$ty"
  spoken "drag back from anywhere and let go to shoot" 5 || fail "the sport did not start: $(cat "$T/spoken")"
  aim=$(find_window "$pid" '^Zeppik aim$' 5) || fail "no aim window"
  sleep 1
  import -window root "$ARTIFACTS/aim_ready.png" 2>/dev/null
  reaction="Swish!|Nothing but net!|Buckets!|Bang!|Clank!|Argh, so close!|Off the rim...|Rats!"
  # The character walks to its spot first; a release before it is ready shoots nothing, so drag until it reacts.
  # The drags are made left of the app window, which stays open over the aim window while a sport is on.
  for i in $(seq 1 12); do
    xdotool mousemove --sync 250 420
    sleep 0.2
    xdotool mousedown 1
    for k in 1 2 3 4 5 6; do
      xdotool mousemove --sync $((250 - 18 * k)) $((420 + 25 * k))
      sleep 0.05
    done
    sleep 0.2
    [ "$i" = 1 ] && import -window root "$ARTIFACTS/aim_drag.png" 2>/dev/null
    xdotool mouseup 1
    sleep 0.3
    [ "$i" = 1 ] && import -window root "$ARTIFACTS/basketball_flight.png" 2>/dev/null
    spoken "$reaction" 2 && break
  done
  spoken "$reaction" 5 || fail "no reaction to the shot: $(cat "$T/spoken")"
  give_focus "$aim"
  hold Escape
  spoken "Good game! Let's play again sometime." 5 || fail "Escape did not end the sport: $(cat "$T/spoken")"
  gone "$pid" '^Zeppik aim$' 3 || fail "the aim window stayed"
  echo "PASS: a basketball shot dragged on the aim window flew and got its reaction"
  ;;
soccer)
  # The tile is clicked only where two looks half a second apart agree (the page has settled).
  for _ in 1 2 3 4; do
    fun_page 60 150 90 || fail "no Soccer tile on the Fun page"
    px=$tx py=$ty
    sleep 0.5
    read -r cx cy cw ch <<<"$(geometry "$chat")"
    at=$(colour_in "$chat" 60 150 90)
    [ -n "$at" ] || continue
    read -r tx ty <<<"$at"
    tx=$((cx + tx)); ty=$((cy + ty))
    [ "$tx" = "$px" ] && [ "$ty" = "$py" ] && break
  done
  click_at "$tx" "$ty"
  spoken "Penalty shootout time!" 5 || fail "soccer did not start: $(cat "$T/spoken")"
  spoken "drag back from anywhere and let go to shoot" 5 || fail "the user's turn did not start: $(cat "$T/spoken")"
  aim=$(find_window "$pid" '^Zeppik aim$' 15) || fail "no aim window"
  # The voice reads shouted words softer ("GOOOAL!" is heard as "gooal!"), so the long words match loosely.
  reaction="[Gg][Oo]+[Aa][Ll]|Top corner!|Back of the net!|Off the crossbar!|Over the bar!|[Nn][Oo]+!|Into the stands"
  # The drags are made beside the app window, which may stay above the aim window. A release before the
  # character stands at the ball kicks nothing, so kick until it reacts.
  read -r cx cy cw ch <<<"$(geometry "$chat")"
  ax=$((cx - 200)); [ "$ax" -lt 200 ] && ax=$((cx + cw + 200))
  for i in $(seq 1 12); do
    xdotool mousemove --sync "$ax" 420
    sleep 0.2
    xdotool mousedown 1
    for k in 1 2 3 4 5 6; do
      xdotool mousemove --sync $((ax - 20 * k)) $((420 + 12 * k))
      sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 1
    sleep 0.25
    [ "$i" = 1 ] && import -window root "$ARTIFACTS/soccer_kick.png" 2>/dev/null
    spoken "$reaction" 3 && break
  done
  spoken "$reaction" 6 || fail "no reaction to the kick: $(cat "$T/spoken")"
  import -window root "$ARTIFACTS/soccer_after_kick.png" 2>/dev/null
  # Escape, or a right click on the aim window when the window manager kept the keys elsewhere.
  give_focus "$aim"
  hold Escape
  for _ in 1 2 3 4; do
    spoken "Good game! Let's play again sometime." 3 && break
    xdotool mousemove --sync "$ax" 300
    sleep 0.2
    xdotool mousedown 3
    sleep 0.1
    xdotool mouseup 3
  done
  spoken "Good game! Let's play again sometime." 3 || fail "Escape did not end the sport: $(cat "$T/spoken")"
  gone "$pid" '^Zeppik aim$' 3 || fail "the aim window stayed"
  echo "PASS: a penalty kick dragged on the aim window flew from the ball and got its reaction"
  ;;
ride)
  # Keys typed on a loaded machine can be lost: the message is sent again until the ride's reply is heard.
  for _ in 1 2 3; do
    give_focus "$chat"
    click_at $(chat_input_point "$chat")
    sleep 0.3
    hold ctrl+a BackSpace
    type_slowly "go skateboarding"
    hold Return
    spoken "Skate or die!|Let's roll!" 10 && break
  done
  spoken "Skate or die!|Let's roll!" 2 || fail "no ride from the chat: $(cat "$T/spoken")"
  spoken "Ollie!|Kickflip!|Rad!" 15 || fail "no trick on the ride: $(cat "$T/spoken")"
  import -window root "$ARTIFACTS/ride_skateboard.png" 2>/dev/null
  spoken "Sick! Skating is the best." 25 || fail "the ride never ended: $(cat "$T/spoken")"
  echo "PASS: a skateboard ride asked for in the chat, with its trick and its end line"
  ;;
scenes)
  # The character plays alone when asked in the chat: its basketball court on the display, then Catch the Stars.
  send() {
    give_focus "$chat"
    click_at $(chat_input_point "$chat")
    sleep 0.3
    type_slowly "$1"
    hold Return
  }
  send "lets play basketball"
  # The chat's answer is the sport's opening, one of its two lines, said once.
  opening="Ball is life! To the court!|Let's shoot some hoops!"
  spoken "$opening" 10 || fail "no basketball from the chat: $(cat "$T/spoken")"
  find_window "$pid" '^Zeppik weather$' 5 >/dev/null || fail "no overlay for the court"
  sleep 1
  [ "$(grep -cE "$opening" "$T/spoken")" = 1 ] || fail "the opening was said more than once: $(cat "$T/spoken")"
  sleep 4
  import -window root "$ARTIFACTS/basketball_court.png" 2>/dev/null
  spoken "Swish!|Nothing but net!|Buckets!|Bang!|Clank!|Argh, so close!|Off the rim...|Rats!" 20 ||
    fail "the character's own shot got no reaction: $(cat "$T/spoken")"
  import -window root "$ARTIFACTS/basketball_court_after.png" 2>/dev/null
  # A character still busy with the court (its last shots, or coming back from it) says so and starts nothing: asked
  # again a moment later, as a user would.
  for try in 1 2 3 4; do
    refusals=$(grep -c "Let me finish what I'm doing first!" "$T/spoken")
    send "catch the stars"
    for _ in $(seq 1 100); do
      grep -qF "Catch the Stars! Lead the way with the mouse!" "$T/spoken" && break 2
      [ "$(grep -c "Let me finish what I'm doing first!" "$T/spoken")" -gt "$refusals" ] && break
      sleep 0.1
    done
    sleep 2
  done
  spoken "Catch the Stars! Lead the way with the mouse!" 1 || fail "no Catch the Stars from the chat: $(cat "$T/spoken")"
  game=$(find_window "$pid" '^Zeppik game$' 5) || fail "no game window"
  gone "$pid" '^Zeppik weather$' 3 || fail "the court stayed after the game started"
  read -r gx gy gw gh <<<"$(geometry "$game")"
  for k in 1 2 3 4 5 6; do
    xdotool mousemove --sync $((300 + 150 * k)) 500
    sleep 0.7
  done
  import -window root "$ARTIFACTS/catch_the_stars.png" 2>/dev/null
  echo "PASS: the court and Catch the Stars, asked for in the chat"
  ;;
pump)
  # Balloon Pump from the Fun page's Casual tiles: one balloon pumped and tied off, then the button held down until
  # three balloons have popped, which ends the game; its score is spoken and kept in memory.txt.
  fun_page 225 90 110 || fail "no Balloon Pump tile on the Fun page"
  import -window "$chat" "$ARTIFACTS/fun_page_casual.png" 2>/dev/null
  click_at "$tx" "$ty"
  spoken "Balloon Pump! Hold to pump" 5 || fail "the game did not start: $(cat "$T/spoken")"
  game=$(find_window "$pid" '^Zeppik game$' 5) || fail "no game window"
  read -r gx gy gw gh <<<"$(geometry "$game")"
  # Pressed left of where the app window sits, should the window manager keep it up over the game.
  px=$((gx + 150)); py=$((gy + gh / 3))
  sleep 1.5  # the first balloon comes after a second
  xdotool mousemove --sync "$px" "$py"
  xdotool mousedown 1
  sleep 0.9
  import -window root "$ARTIFACTS/balloon_pump.png" 2>/dev/null
  xdotool mouseup 1
  sleep 1.2
  # Held down, each balloon swells past its bursting size within three seconds and the next one comes at once.
  xdotool mousedown 1
  spoken "points|A new best" 40 || { xdotool mouseup 1; fail "the game never ended: $(cat "$T/spoken")"; }
  xdotool mouseup 1
  line=$(grep -E "points|A new best" "$T/spoken" | head -n1)
  score=$(echo "$line" | grep -oE '[0-9]+' | head -n1)
  sleep 0.8
  import -window root "$ARTIFACTS/balloon_pump_end.png" 2>/dev/null
  give_focus "$game"
  hold Escape
  spoken "Good game! Let's play again sometime." 5 || fail "Escape did not end the game: $(cat "$T/spoken")"
  gone "$pid" '^Zeppik game$' 3 || fail "the game window stayed"
  for _ in $(seq 1 80); do
    grep -q "^pump_best = $score$" "$mem" 2>/dev/null && break
    sleep 0.1
  done
  if ! grep -q "^pump_best = $score$" "$mem" 2>/dev/null; then
    kill -TERM "$pid"
    wait_exit "$pid" 10
  fi
  grep -q "^pump_best = $score$" "$mem" || fail "memory.txt lacks pump_best = $score: $(grep best "$mem")"
  echo "PASS: Balloon Pump from the Fun page ended after three pops with $score points, kept in memory.txt"
  ;;
ride_after_fall)
  # "go snowboarding" sent while the character falls from where it was dropped: the ride waits and starts once it
  # has landed, with its tricks and its end line; no visitor or weather of the character's own comes first.
  root=$(find_window "$pid" '^Zeppik$' 5) || fail "no character window"
  give_focus "$chat"
  click_at $(chat_input_point "$chat")
  sleep 0.3
  type_slowly "go snowboarding"
  # Picked up by its figure, carried to the top left, held still and let go there (not thrown). The press goes to
  # the figure's place in the window wherever the window is by then; a walking character may still step out from
  # under it while its picture is read, so the press is tried again until the window follows the pointer up.
  held=
  for _ in 1 2 3 4 5; do
    read -r dx dy _ _ <<<"$(figure_offset "$root")"
    xdotool mousemove --sync --window "$root" "$dx" "$dy"
    eval "$(xdotool getmouselocation --shell)"
    sx=$X sy=$Y
    xdotool mousedown 1
    for k in $(seq 1 10); do
      xdotool mousemove $((sx + (250 - sx) * k / 10)) $((sy + (120 - sy) * k / 10))
      sleep 0.05
    done
    read -r _ hy _ _ <<<"$(geometry "$root")"
    [ "$hy" -lt 600 ] && { held=1; break; }
    xdotool mouseup 1
    sleep 1
  done
  [ -n "$held" ] || fail "a press on the character's figure never picked it up"
  sleep 0.6
  xdotool mouseup 1
  sleep 0.1
  read -r _ fy _ fh <<<"$(geometry "$root")"
  focus_window "$chat"
  hold Return
  read -r _ sent_y _ _ <<<"$(geometry "$root")"
  import -window root "$ARTIFACTS/ride_asked_while_falling.png" 2>/dev/null
  echo "let go with the window at y $fy, the request sent with it at y $sent_y"
  # Still in the air when the request went: well above where it stands on the floor (900 - 170).
  [ "$sent_y" -lt 600 ] || fail "the character had landed before the request was sent (window at y $sent_y)"
  spoken "Time to shred some powder!|Snowboard time! Let it snow!" 10 || fail "no answer to the ride: $(spoken_text)"
  spoken "360!|Backside 360!|Shred it!" 25 || fail "no trick: the ride did not start: $(spoken_text)"
  read -r _ ry _ _ <<<"$(geometry "$root")"
  import -window root "$ARTIFACTS/ride_after_fall.png" 2>/dev/null
  [ "$ry" -gt 600 ] || fail "the ride's trick came with the character at y $ry, not on the floor"
  spoken "Gnarly! That was awesome!" 30 || fail "the ride never ended: $(spoken_text)"
  if grep -qE "That was\.\.\. weird|Let me finish what I'm doing first!" "$T/spoken"; then
    fail "something else came first: $(spoken_text)"
  fi
  echo "PASS: a snowboard ride asked for while the character fell started once it had landed and ran to its end"
  ;;
*) fail "unknown case $CASE" ;;
esac
exit 0
