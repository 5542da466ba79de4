#!/usr/bin/env bash
# End-to-end runs of what a new user tries first, under Xvfb with openbox.
# Usage: everyday_e2e.sh <path to zeppik> <folder for the screenshots> <case>
# Cases:
#   rub      the character seated on its home's bench is petted by the pointer rubbed gently over it (in the
#            afternoon by its clock)
#   weather  on a December day with the clock ten times as fast, the season's snow (or snow asked for); after "stop
#            the weather" no weather starts by itself for ten minutes, and snow asked for still comes
#   second   a second start shows "Zeppik is already open" above the first copy's windows (the app window open),
#            and the second copy ends at once when it is closed, or by itself within a few seconds
#   bubble   with the app window open over the character, a bubble said in the chat, at the BMX show's opening and
#            during the show stays within 40 points of the character's head and wholly on the screen
#   trips    each of the four trips asked for in the chat says its own opening line
#   scale2   at Xft.dpi 192 the first greeting's bubble shows, whole on the screen, beside the character's head
#   diving   with the app window open where it opens, every line said in the Diving Show keeps the bubble within 40
#            points of the character's head, on the screen and not under a window stacked above it
#   present  with the app window moved over the place above the character's head (again before each look),
#            presentation mode's opening and its long answer keep the bubble beside the head, whole and clear of it
#   sign     a reminder falls due during Sky Shooter; after the game the character holds up its sign, and the line
#            said then is beside its head, clear of the sign's board and shown through the rest of its window
#   welcome  a first start in a fresh home; past the welcome's first step the program quits, and started again it
#            opens the welcome at its second step (the card compared with the one before the quit)
#   menu_keys the right-click menu is walked with the arrow keys: Up from its first row goes round to "Quit Zeppik",
#            and Return quits with the app window open, the state saved
# A case name followed by _xcompmgr runs that case under xcompmgr.
# Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
CASE=${3:?case name}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import convert compare python3
[ "$CASE" = scale2 ] && export E2E_SCREEN=2880x1800x24
e2e_start_desktop "$CASE"
# A case named NAME_xcompmgr is NAME's run under a compositing manager.
if [ "${CASE%_xcompmgr}" != "$CASE" ]; then
  e2e_require_tools xcompmgr
  CASE=${CASE%_xcompmgr}
  xcompmgr >"$T/xcompmgr.log" 2>&1 &
  STARTED+=($!)
  sleep 1
fi
e2e_no_daily_questions
e2e_record_speech
mkdir -p "$ARTIFACTS"
touch "$T/spoken"
mem="$XDG_DATA_HOME/Zeppik/memory.txt"

# settled WINDOW SECONDS: the window has stood still for that long.
settled() {
  local before after
  before=$(geometry "$1")
  sleep "$2"
  after=$(geometry "$1")
  [ "$before" = "$after" ]
}

# rub WINDOW: the pointer stroked back and forth over the figure's head at about 120 points per second, for 2 s.
rub() {
  local x y _w _h i
  read -r x y _w _h <<<"$(geometry "$1")"
  for i in $(seq 1 50); do
    xdotool mousemove $((x + 75 + (i % 2 ? 6 : -6))) $((y + 60))
    sleep 0.04
  done
}

# stacked_index WINDOW: its place in the window manager's stacking list (bottom first), or nothing.
stacked_index() {
  local i=0 id
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ','); do
    [ "$((id))" = "$(($1))" ] && { echo "$i"; return; }
    i=$((i + 1))
  done
}

# framed WINDOW: "left top right bottom" of the window with its window manager's frame, for a viewable window that is
# not minimised; nothing otherwise.
framed() {
  local x y w h l=0 r=0 t=0 b=0 ext
  xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable" || return 0
  xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic && return 0
  read -r x y w h <<<"$(geometry "$1")"
  ext=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
  [ -n "$ext" ] && read -r l r t b <<<"$ext"
  echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

# shown NAME-PATTERN: a window of that name of the program ($pid) is on the screen now.
shown() { window_shown "$pid" "$1"; }

# start_with_app_window: the program started, its character window in $root and its app window in $chat.
start_with_app_window() {
  start_zeppik run
  pid=$ZPID
  root=$(root_window "$pid") || fail "no character window"
  chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
  sleep 2
}

# near_head LABEL [LOOKS]: the bubble ("Zeppik says"), read with the character's window ($root), is whole on the
# 1440x900 screen, not under the app window ($chat, with its frame, when it is open and stacked above the bubble),
# and its nearest edge within 40 points of the middle of the head (75, 46 in the character's
# window). LOOKS looks in a row (3 unless given), 0.3 s apart, while the line lasts.
near_head() {
  local bubble bx by bw bh rx ry dx dy n fx fy l t r b
  for n in $(seq 1 "${2:-3}"); do
    # A line whose time is up after the first look ends the looks.
    if [ "$n" -gt 1 ] && ! shown '^Zeppik says$'; then return 0; fi
    bubble=$(find_window "$pid" '^Zeppik says$' 5) || fail "no bubble ($1)"
    read -r bx by bw bh <<<"$(geometry "$bubble")"
    read -r rx ry _ _ <<<"$(geometry "$root")"
    fx=$((rx + 75)) fy=$((ry + 46))
    dx=0; dy=0
    [ "$bx" -gt "$fx" ] && dx=$((bx - fx)); [ $((bx + bw)) -lt "$fx" ] && dx=$((fx - bx - bw))
    [ "$by" -gt "$fy" ] && dy=$((by - fy)); [ $((by + bh)) -lt "$fy" ] && dy=$((fy - by - bh))
    echo "$1: bubble ${bw}x${bh} at $bx,$by; head at $fx,$fy; off by $dx,$dy"
    [ $((dx * dx + dy * dy)) -le 1600 ] || { import -window root "$ARTIFACTS/everyday_bubble_far.png" 2>/dev/null;
      fail "the bubble is $dx,$dy from the head ($1)"; }
    [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le 1440 ] && [ $((by + bh)) -le 900 ] ||
      fail "the bubble runs off the screen ($1)"
    # The reminder sign stacks above the bubble: none of its board's cream or navy shows where the bubble is, and
    # the bubble's white does (the see-through rest of the sign's window hides nothing). A bubble just moved may
    # wait a frame for its picture: three tries.
    if shown '^Zeppik reminder$'; then
      echo "$1: the sign is up"
      sign_fault=
      for _ in 1 2 3; do
        sign_fault=
        import -window root -crop "${bw}x${bh}+${bx}+${by}" -depth 8 ppm:- 2>/dev/null >"$T/bubble.ppm"
        for colour in "255 252 240 2" "34 40 82 8"; do
          # shellcheck disable=SC2086
          [ -z "$(python3 "$E2E_LIB_DIR/aim_at.py" box $colour <"$T/bubble.ppm")" ] ||
            sign_fault="the reminder sign's board covers the bubble"
        done
        white=$(python3 "$E2E_LIB_DIR/aim_at.py" box 255 255 255 2 <"$T/bubble.ppm" | awk '{print $5}')
        [ "${white:-0}" -gt $((bw * bh / 3)) ] || sign_fault="the bubble does not show beside the sign (${white:-0} white points)"
        [ -z "$sign_fault" ] && break
        shown '^Zeppik says$' || { sign_fault=; break; }  # its time was up meanwhile
        sleep 0.2
      done
      if [ -n "$sign_fault" ]; then
        convert "$T/bubble.ppm" "$ARTIFACTS/everyday_bubble_under_sign_crop.png" 2>/dev/null
        import -window root "$ARTIFACTS/everyday_bubble_under_sign.png" 2>/dev/null
        fail "$sign_fault ($1)"
      fi
    fi
    if [ -n "${chat:-}" ]; then
      read -r l t r b <<<"$(framed "$chat")"
      if [ -n "$l" ] && [ "$bx" -lt "$r" ] && [ $((bx + bw)) -gt "$l" ] && [ "$by" -lt "$b" ] && [ $((by + bh)) -gt "$t" ] &&
        [ "$(stacked_index "$chat")" -gt "$(stacked_index "$bubble")" ]; then
        import -window root "$ARTIFACTS/everyday_bubble_under.png" 2>/dev/null
        fail "the bubble is under the app window at $l,$t-$r,$b ($1)"
      fi
    fi
    sleep 0.3
  done
}

RUB_LINES='Hehe, that tickles!|Aww, thank you!|More please!|I like you too!'

case "$CASE" in
rub)
  # In the afternoon by the program's clock: at night a yawn or a nap can come on the way to the bench or on it.
  e2e_afternoon_clock
  start_and_send_home "${AFTERNOON[@]}"
  root=$(root_window "$pid") || fail "no character window"
  # On its way and then seated: its window stands still beside the bench (a loaded machine can slow the walk).
  xdotool mousemove 700 5
  read -r hx _ hw _ <<<"$(geometry "$home")"
  seated=
  for _ in $(seq 1 90); do
    read -r rx _ _ _ <<<"$(geometry "$root")"
    if [ $((rx + 75)) -ge "$hx" ] && [ $((rx + 75)) -le $((hx + hw)) ] && settled "$root" 1.5; then seated=1; break; fi
    sleep 0.5
  done
  [ -n "$seated" ] || fail "the character never sat down on its bench (at $rx, the bench at $hx+$hw)"
  sleep 1
  import -window root "$ARTIFACTS/everyday_rub_seated.png" 2>/dev/null
  grep -qE "$RUB_LINES" "$T/spoken" && fail "a rubbing line before any rubbing: $(spoken_text)"
  for _ in 1 2 3; do
    rub "$root"
    grep -qE "$RUB_LINES" "$T/spoken" && break
  done
  spoken_match "$RUB_LINES" 3 || fail "rubbing the seated character gave no rubbing line: $(spoken_text)"
  import -window root "$ARTIFACTS/everyday_rub_petted.png" 2>/dev/null
  settled "$root" 0.5 || fail "the character got up from its bench"
  echo "PASS: rubbing the character seated at home pets it"
  ;;
weather)
  e2e_require_tools faketime
  weather_windows() {
    local w
    for w in $(xdotool search --all --pid "$pid" --name '^Zeppik weather$' 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q "Map State: IsViewable" && echo "$w"
    done
  }
  some_weather() { [ -n "$(weather_windows)" ]; }
  # Every weather's opening line (the visitors and rides use the same overlay windows, so the lines tell).
  WEATHER_LINES="Whoa, a storm's coming!|Uh oh\.\.\. is that water rising|Ooh, a rainbow!|Oh! It's raining\.|Whoa, it's windy!"
  WEATHER_LINES+="|Hmm, it's getting foggy|Phew, what a scorcher!|Look up! Shooting stars!|Party time!|Bubbles! I love bubbles!"
  WEATHER_LINES+="|Balloons! Can I have one\?|Let's get this party started!|Whoa! Earthquake!|Huh\? What's that in the sky\?"
  WEATHER_LINES+="|Fireworks! Woohoo!|Ooh, it's snowing!|Look at all the leaves!"
  # A December noon, ten seconds of the program's clocks for each second of the test's.
  faketime -m -f "@2026-12-14 12:00:00 x10" "$BIN" >"$T/run.out" 2>"$T/run.err" &
  STARTED+=($!)
  # The program is faketime's child.
  pid=
  for _ in $(seq 1 100); do pid=$(pgrep -n -P "${STARTED[-1]}" || true); [ -n "$pid" ] && break; sleep 0.1; done
  [ -n "$pid" ] || fail "the program did not start under faketime"
  STARTED+=("$pid")
  chat=$(find_window "$pid" '^Talk to Zeppik$' 30) || fail "no app window at start"
  # The season's snow, or the same snow asked for when the season's check has not brought it yet (it is a chance).
  if ! spoken_match "Ooh, it's snowing!" 40; then
    chat_send "$chat" "make it snow"
    spoken_match "Ooh, it's snowing!|Let it snow|Snow" 15 || fail "no snow: $(spoken_text)"
  fi
  wait_for 10 some_weather || fail "no weather windows for the snow"
  import -window root "$ARTIFACTS/everyday_weather_seasonal.png" 2>/dev/null
  chat_send "$chat" "stop the weather"
  spoken_match "Okay, clear skies!|Weather's off." 10 || fail "no reply to the stop: $(spoken_text)"
  : >"$T/spoken"
  # The last flakes fall and the windows close; then ten minutes of the program's clock (a minute here) pass.
  wait_for 30 bash -c "! xdotool search --all --pid $pid --name '^Zeppik weather$' >/dev/null 2>&1 || true"
  sleep 12
  for _ in $(seq 1 60); do
    grep -qE "$WEATHER_LINES" "$T/spoken" && { import -window root "$ARTIFACTS/everyday_weather_back.png" 2>/dev/null; \
      fail "weather started by itself after the stop: $(spoken_text)"; }
    sleep 1
  done
  kill -0 "$pid" || fail "the program ended"
  # Asked for, it still comes.
  chat_send "$chat" "make it snow"
  spoken_match "Ooh, it's snowing!" 20 || fail "snow asked for after the stop did not come: $(spoken_text)"
  echo "PASS: after the stop no weather started by itself for ten minutes of the clock; snow asked for came"
  ;;
second)
  start_zeppik first
  first=$ZPID
  root_window "$first" >/dev/null || fail "the first copy shows no window"
  chat=$(find_window "$first" '^Talk to Zeppik$' 15) || fail "the first copy opened no app window"
  sleep 1
  for round in closed waited; do
    start_zeppik "second_$round"
    second=$ZPID
    alert=
    for _ in $(seq 1 200); do
      alert=$(xdotool search --name '^Zeppik is already open$' 2>/dev/null | head -n1)
      [ -n "$alert" ] && xwininfo -id "$alert" 2>/dev/null | grep -q IsViewable && break
      alert=
      sleep 0.05
    done
    [ -n "$alert" ] || fail "no 'already open' alert ($round)"
    sleep 0.8
    a=$(stacked_index "$alert")
    [ -n "$a" ] || fail "the alert is not in the stacking list"
    for w in $(xdotool search --all --pid "$first" --name '.' 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q IsViewable || continue
      i=$(stacked_index "$w")
      [ -z "$i" ] || [ "$i" -lt "$a" ] || fail "the alert is under the first copy's window $w ($round)"
    done
    active=$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')
    [ "$((active))" = "$((alert))" ] || fail "the alert does not have the keyboard (active $active, alert $alert)"
    [ "$round" = closed ] && import -window root "$ARTIFACTS/everyday_second_copy_alert.png" 2>/dev/null
    started=$SECONDS
    if [ "$round" = closed ]; then
      xdotool key --clearmodifiers Return
      wait_exit "$second" 3
      [ "$STATUS" = 0 ] || fail "the second copy did not end at once when its alert was closed ($STATUS)"
    else
      wait_exit "$second" 12
      [ "$STATUS" = 0 ] || fail "the second copy did not end by itself ($STATUS)"
      echo "the second copy ended by itself after $((SECONDS - started)) s"
    fi
  done
  kill -0 "$first" || fail "the first copy ended"
  echo "PASS: the alert comes on top with the keyboard, and the second copy ends when it closes or by itself"
  ;;
bubble)
  start_with_app_window
  # The character under the app window, as it is at the start: its bubble goes beside its head.
  read -r cx cy cw ch <<<"$(geometry "$chat")"
  chat_send "$chat" "tell me a joke"
  sleep 1.5
  near_head "a reply"
  import -window root "$ARTIFACTS/everyday_bubble_reply.png" 2>/dev/null
  chat_send "$chat" "bmx show"
  spoken_match "the BMX show! Ramps up!" 10 || fail "the BMX Show did not start: $(spoken_text)"
  near_head "the show's opening"
  import -window root "$ARTIFACTS/everyday_bubble_bmx.png" 2>/dev/null
  # The show's ramps take the floor: the home and its steps sign step out of the way while it runs.
  gone "$pid" '^Zeppik Bench$' 5 || fail "the home still shows over the show's stage"
  chat_send "$chat" "stop the show"
  find_window "$pid" '^Zeppik Bench$' 15 >/dev/null || fail "the home did not come back after the show"
  echo "PASS: the bubble stays beside the character's head, clear of the app window and on the screen"
  ;;
diving)
  start_with_app_window
  # The Diving Show asked for in the chat, the app window left open where it opened: the opening line, the climb to
  # the board and the judges' lines each keep the bubble beside the character's head.
  chat_send "$chat" "diving show"
  spoken_match "To the high dive!|Diving show! Let me climb" 10 || fail "the Diving Show did not start: $(spoken_text)"
  near_head "the show's opening"
  import -window root "$ARTIFACTS/everyday_bubble_diving_opening.png" 2>/dev/null
  : >"$T/spoken"
  shot=
  for _ in $(seq 1 90); do
    if [ -s "$T/spoken" ] && shown '^Zeppik says$'; then
      near_head "during the show: $(tail -n1 "$T/spoken")" 2
      [ -z "$shot" ] && { import -window root "$ARTIFACTS/everyday_bubble_diving.png" 2>/dev/null; shot=1; }
      : >"$T/spoken"
    fi
    sleep 0.5
  done
  [ -n "$shot" ] || fail "no line said during the show"
  echo "PASS: during the Diving Show the bubble stays beside the character's head, clear of the app window"
  ;;
present)
  # On an Xfce desktop's settings where there is one (a private session bus where xfconfd starts on demand), so the
  # icons are really hidden; elsewhere the answer says it cannot hide them. Either answer is a long line.
  if command -v xfconf-query >/dev/null 2>&1 && command -v dbus-daemon >/dev/null 2>&1; then
    e2e_session_bus
    export XDG_CURRENT_DESKTOP=XFCE
    xfconf-query -c xfce4-desktop -p /desktop-icons/style -n -t int -s 2 || fail "xfconf does not take the style"
  fi
  start_with_app_window
  # cover_head: the app window moved over the place above the character's head, its bottom edge level with the
  # head's top, where the character is now.
  cover_head() {
    local rx ry l t r b cx cy
    read -r rx ry _ _ <<<"$(geometry "$root")"
    read -r l t r b <<<"$(framed "$chat")"
    read -r cx cy _ _ <<<"$(geometry "$chat")"
    xdotool windowmove "$chat" $((rx + 75 - 200 > 0 ? rx + 75 - 200 : 0)) $((ry + 30 - (b - t) + (cy - t)))
    sleep 0.6
    read -r l t r b <<<"$(framed "$chat")"
    echo "the app window at $l,$t-$r,$b; the character at $rx,$ry"
  }
  cover_head
  # Presentation mode asked for: the sweep's opening and the long answer, each with the app window moved over the
  # character's head again, keep the bubble beside the head, whole and not under the app window.
  chat_send "$chat" "presentation mode"
  spoken_match "Sprucing up for your big moment!" 10 || fail "presentation mode did not start: $(spoken_text)"
  cover_head
  near_head "the sweep's opening"
  import -window root "$ARTIFACTS/everyday_bubble_present_opening.png" 2>/dev/null
  spoken_match "All clean for your presentation|I can't hide the desktop icons here" 20 ||
    fail "presentation mode gave no answer: $(spoken_text)"
  cover_head
  near_head "the answer"
  import -window root "$ARTIFACTS/everyday_bubble_present.png" 2>/dev/null
  echo "PASS: in presentation mode the bubble stays beside the character's head, whole and not under the app window"
  ;;
sign)
  start_with_app_window
  # A reminder falls due during a game; the game ended, the character holds up its sign and says the reminder.
  chat_send "$chat" "remind me in 25 seconds to stretch"
  spoken_match "I'll (let you know|remind you)" 10 || fail "the reminder was not kept: $(spoken_text)"
  chat_send "$chat" "play sky shooter"
  spoken_match "Sky Shooter! You aim, I shoot" 10 || fail "the game did not start: $(spoken_text)"
  game=$(find_window "$pid" '^Zeppik game$' 5) || fail "no game window"
  sleep 26
  give_focus "$game"
  hold Escape
  spoken_match "Good game! Let's play again sometime." 5 || { hold Escape;
    spoken_match "Good game! Let's play again sometime." 5 || fail "Escape did not end the game: $(spoken_text)"; }
  spoken_match "Time to stretch" 20 || fail "the reminder did not come after the game: $(spoken_text)"
  sign=$(find_window "$pid" '^Zeppik reminder$' 15) || fail "no reminder sign came up"
  sleep 1.2  # the sign is raised
  import -window root "$ARTIFACTS/everyday_bubble_sign.png" 2>/dev/null
  shown '^Zeppik reminder$' || fail "the sign was put down at once"
  near_head "the line said with the sign up" 6
  echo "PASS: after a game the reminder's bubble stays beside the head of the character holding its sign"
  ;;
welcome)
  # A fresh home: the first start opens the app window on the welcome's first step.
  rm -f "$mem"
  start_zeppik first
  pid=$ZPID
  root=$(root_window "$pid") || fail "no character window"
  chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at the first start"
  sleep 2
  import -window "$chat" "$ARTIFACTS/everyday_welcome_step1.png" 2>/dev/null
  click_in "$chat" 83 412  # "Skip this step" under the reminder form
  sleep 0.8
  import -window "$chat" "$ARTIFACTS/everyday_welcome_step2.png" 2>/dev/null
  for _ in $(seq 1 50); do grep -q '^welcome_step = 1$' "$mem" 2>/dev/null && break; sleep 0.1; done
  grep -q '^welcome_step = 1$' "$mem" || fail "the step reached is not kept: $(grep '^welcome' "$mem" 2>/dev/null)"
  quit_with_double_esc
  grep -q '^welcome = true$' "$mem" || fail "the welcome was ended by the quit: $(grep '^welcome' "$mem")"
  # Started again: the welcome goes on at the second step.
  start_zeppik again
  pid=$ZPID
  root=$(root_window "$pid") || fail "no character window after the restart"
  chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "the app window did not open on the welcome after the restart"
  sleep 2
  import -window "$chat" "$ARTIFACTS/everyday_welcome_resumed.png" 2>/dev/null
  # The welcome card (under the page's greeting) is the second step's as it was before the quit, not the first's.
  for f in step1 step2 resumed; do
    convert "$ARTIFACTS/everyday_welcome_$f.png" -crop 450x260+20+160 +repage "$T/card_$f.png" 2>/dev/null
  done
  differs() { compare -metric AE -fuzz 6% "$T/card_$1.png" "$T/card_$2.png" null: 2>&1 | awk '{print int($1)}'; }
  [ "$(differs step1 step2)" -gt 2000 ] || fail "the first and second steps' cards look the same"
  [ "$(differs step2 resumed)" -lt 200 ] ||
    fail "after the restart the welcome card is not the second step's ($(differs step2 resumed) points differ)"
  grep -q '^welcome_step = 1$' "$mem" || fail "the step reached was forgotten at the restart"
  echo "PASS: after a restart the welcome goes on at the step reached"
  ;;
trips)
  start_zeppik run
  pid=$ZPID
  root_window "$pid" >/dev/null || fail "no character window"
  chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
  sleep 2
  while IFS='|' read -r ask opening ending; do
    : >"$T/spoken"
    chat_send "$chat" "$ask"
    spoken_match "$opening" 15 || fail "\"$ask\" did not say its opening line: $(spoken_text)"
    echo "\"$ask\": $(spoken_text)"
    spoken_match "$ending" 60 || fail "\"$ask\" never ended: $(spoken_text)"
    sleep 2
  done <<'TRIPS'
road trip|Beep beep! Coming through!|Parked! Back to walking.
plane ride|Chocks away! Off we fly!|The plane, not so much.
swim trip|Last one in's a soggy sock! Splash!|Towel, please.
balloon ride|All aboard the balloon! Up we go!|Back on solid ground.
TRIPS
  echo "PASS: each trip says its own opening line"
  ;;
scale2)
  set_dpi 192
  start_zeppik run
  pid=$ZPID
  root=$(sized_window "$pid" 300 340) || fail "no 300x340 character window at Xft.dpi 192"
  bubble=$(find_window "$pid" '^Zeppik says$' 15) || fail "no bubble for the first greeting"
  sleep 0.6
  read -r bx by bw bh <<<"$(geometry "$bubble")"
  read -r rx ry _ _ <<<"$(geometry "$root")"
  import -window root "$ARTIFACTS/everyday_scale2_greeting.png" 2>/dev/null
  echo "bubble ${bw}x${bh} at $bx,$by; character at $rx,$ry"
  [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le 2880 ] && [ $((by + bh)) -le 1800 ] ||
    fail "the greeting's bubble runs off the screen"
  fx=$((rx + 150)) fy=$((ry + 92)) dx=0 dy=0
  [ "$bx" -gt "$fx" ] && dx=$((bx - fx)); [ $((bx + bw)) -lt "$fx" ] && dx=$((fx - bx - bw))
  [ "$by" -gt "$fy" ] && dy=$((by - fy)); [ $((by + bh)) -lt "$fy" ] && dy=$((fy - by - bh))
  [ $((dx * dx + dy * dy)) -le 6400 ] || fail "the greeting's bubble is $dx,$dy pixels from the head"
  # Not hidden under the app window.
  if chat=$(find_window "$pid" '^Talk to Zeppik$' 2); then
    read -r cx cy cw ch <<<"$(geometry "$chat")"
    # The app window with its frame, as the window manager says it is drawn around it.
    read -r fl fr ft fb <<<"$(xprop -id "$chat" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //; s/,/ /gp')"
    cx=$((cx - ${fl:-0})) cy=$((cy - ${ft:-0})) cw=$((cw + ${fl:-0} + ${fr:-0})) ch=$((ch + ${ft:-0} + ${fb:-0}))
    if [ "$bx" -lt $((cx + cw)) ] && [ $((bx + bw)) -gt "$cx" ] && [ "$by" -lt $((cy + ch)) ] && [ $((by + bh)) -gt "$cy" ]; then
      fail "the greeting's bubble is under the app window"
    fi
  fi
  echo "PASS: at scale 2 the first greeting's bubble shows beside the head, whole on the screen"
  ;;
menu_keys)
  start_with_app_window
  menu_on_figure "$root" "$pid" 366 0
  # The pointer picks the first row, then leaves the menu; the keys go on from that pick: Up goes round to the
  # last row.
  read -r gx gy _ _ <<<"$(geometry "$menu")"
  xdotool mousemove --sync $((gx + 60)) $((gy + 10 + 14))
  sleep 0.3
  xdotool mousemove --sync $((gx + 400)) $((gy + 10 + 14))
  sleep 0.2
  hold Up
  sleep 0.3
  import -window root "$ARTIFACTS/everyday_menu_keys.png" 2>/dev/null
  viewable_chat=$(xwininfo -id "$chat" | grep -c IsViewable)
  [ "$viewable_chat" = 1 ] || fail "the app window is not open"
  rm -f "$mem.saved-mark"
  before=$(stat -c %Y "$mem" 2>/dev/null || echo 0)
  sleep 1.1
  hold Return
  wait_exit "$pid" 10
  [ "$STATUS" = 0 ] || fail "Return on \"Quit Zeppik\" did not end the program ($STATUS)"
  [ "$(stat -c %Y "$mem")" -gt "$before" ] || fail "memory.txt was not written at the quit"
  echo "PASS: the right-click menu walks with the keys and its Quit ends the program with the app window open"
  ;;
*)
  fail "no such case: $CASE"
  ;;
esac
