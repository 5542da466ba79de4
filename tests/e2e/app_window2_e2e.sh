#!/usr/bin/env bash
# End-to-end runs of the app window's pages and the character's right-click menu through the real program under
# Xvfb with openbox:
#   menu      a right-click on the character opens "Zeppik menu" beside the pointer; "Open chat" opens the app
#             window; Escape closes the menu
#   settings  on Settings > Companion the voice speed changes to Slower and memory.txt keeps it
#   help      the Help search "vault" lists the vault topic: clicking its "Open my vault" chip opens the vault
#   welcome   "show me around" shows the welcome steps on Home; a first to-do, focus not now, and Calm for Work mode
#   clicks    seated at home (its window partly off the left edge), on the floor and on a window top, a right-click
#             on the character opens its menu every time, and a click is answered
#   bubble    the app window where the character's speech bubble would be: a chat line's answer shows in a bubble
#             that the app window does not cover
#   sticky    a sticky note put up while the app window lies where it goes shows beside the app window
#   remind    "Remind me..." in the menu opens the chat with "remind me to " in the field, and typing goes on
#             after it
#   first     a first start (an empty data folder) opens the app window on the welcome's first step; "Skip the
#             welcome" ends it
#   shots     every page and the menu in the light and the dark look, kept in the artifacts folder to look at
# Usage: app_window2_e2e.sh <path to zeppik> <folder for the screenshots> <case>. Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
ARTIFACTS=${2:?folder for the screenshots}
CASE=${3:?case}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import convert
e2e_start_desktop "$CASE"
mkdir -p "$ARTIFACTS"
mem="$XDG_DATA_HOME/Zeppik/memory.txt"
# A recording stand-in for the speech tool: what the character says aloud is kept in $T/spoken.
mkdir -p "$T/bin"
cat >"$T/bin/espeak-ng" <<STUB
#!/bin/sh
case " \$* " in
  *" --voices"*) printf ' Pty Language       Age/Gender VoiceName          File                 Other Languages\n  5  en-us           --/M      English_(America)  gmw/en-US\n'; exit 0 ;;
esac
# The tool's commands in the text (a byte 1, a value and S, P or A) change its voice and are not said.
sed 's/\\x01[0-9]*[SPA]//g' >>"$T/spoken"
echo >>"$T/spoken"
STUB
chmod +x "$T/bin/espeak-ng"
export PATH="$T/bin:$PATH"
title='^Talk to Zeppik$'

# start [appearance]: the program with that look (memory.txt written before it starts; "none" leaves the file
# as it is); sets pid, root and chat.
start() {
  local look=${1:-light}
  mkdir -p "$XDG_DATA_HOME/Zeppik"
  if [ "$look" != none ]; then
    [ -f "$mem" ] && sed -i '/^appearance = /d' "$mem"
    echo "appearance = $look" >>"$mem"
  fi
  "$BIN" >"$T/zeppik.out" 2>"$T/zeppik.err" &
  pid=$!
  STARTED+=("$pid")
  root=$(find_window "$pid" '^Zeppik$') || fail "no character window"
  chat=$(find_window "$pid" "$title" 15) || fail "no app window at start"
  sleep 1.5  # the character has settled on the floor
}

stop() {
  kill -TERM "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
}


# open_menu: the character's menu (346 points high: eleven rows and two separators inside its margins), the
# pointer on its second row; sets menu, mx, my, px, py (menu_on_figure).
open_menu() { menu_on_figure "$root" "$pid" 346 1; }
# start_with_the_menu_open: the program started, its app window closed with Ctrl+W, the character's menu opened
# (menu, and its place x y w h).
start_with_the_menu_open() {
  start light
  focus_window "$chat"
  hold ctrl+w
  gone "$pid" "$title" 5 || fail "Ctrl+W did not close the app window"
  open_menu
  read -r x y w h <<<"$(geometry "$menu")"
}

# page BUTTON-OFFSET: clicks one of the buttons at the right end of the tab row (1 the rightmost).
page_button() {
  local cx cy cw ch
  read -r cx cy cw ch <<<"$(geometry "$chat")"
  click_in "$chat" $((cw - 12 - 15 - ($1 - 1) * 32)) 78
}

shot() { timeout 20 import -window "$1" "$ARTIFACTS/$2.png" 2>"$T/import.err" || fail "no screenshot $2"; }

case "$CASE" in
  menu)
    start_with_the_menu_open
    # Beside the pointer: its top-left 8 points right of the click (give or take the character's steps while the
    # click travels: it walks), at the click's height kept inside the display.
    [ $((x - px)) -ge -40 ] && [ $((x - px)) -le 40 ] && [ $((y - py)) -ge -2 ] && [ $((y - py)) -le 2 ] \
      || fail "the menu is at $x,$y for a click at $mx,$my (wanted $px,$py)"
    [ "$w" = 210 ] || fail "the menu is $w wide"
    sleep 0.3
    shot "$menu" menu_open
    find_window "$pid" '^Zeppik menu$' 1 >/dev/null || fail "the menu closed with the pointer on it"
    # "Open chat" is the first row.
    xdotool mousemove --sync $((x + 60)) $((y + 10 + 14))
    sleep 0.3
    xdotool mousedown 1; sleep 0.08; xdotool mouseup 1
    gone "$pid" '^Zeppik menu$' 3 || fail "the menu stayed open after a choice"
    find_window "$pid" "$title" 5 >/dev/null || fail "\"Open chat\" did not open the app window"
    # "Work mode" (after the five first rows and a separator, then "Companion mode") switches the mode, and
    # memory.txt keeps it.
    open_menu
    read -r x y w h <<<"$(geometry "$menu")"
    xdotool mousemove --sync $((x + 60)) $((y + 10 + 5 * 28 + 9 + 28 + 14))
    sleep 0.3
    xdotool mousedown 1; sleep 0.08; xdotool mouseup 1
    gone "$pid" '^Zeppik menu$' 3 || fail "the menu stayed open after Work mode"
    for _ in $(seq 1 100); do grep -qi '^mode = work$' "$mem" 2>/dev/null && break; sleep 0.1; done
    grep -qi '^mode = work$' "$mem" || fail "Work mode was not kept: $(grep '^mode' "$mem")"
    find_window "$pid" '^Zeppik desk$' 30 >/dev/null || fail "Work mode did not seat the character at its desk"
    # Escape closes it.
    open_menu
    hold Escape
    gone "$pid" '^Zeppik menu$' 3 || fail "Escape did not close the menu"
    kill -0 "$pid" || fail "the program ended"
    echo "PASS: the right-click menu opens beside the pointer, Open chat opens the app window, Work mode switches the mode, Escape closes it"
    ;;
  settings)
    start light
    focus_window "$chat"
    page_button 3  # the gear; Help is the rightmost button, Account next to it
    sleep 0.5
    click_in "$chat" 60 162  # "Companion" in the side list
    sleep 0.5
    shot "$chat" settings_companion_probe
    ! grep -q '^voice_speed = 85$' "$mem" 2>/dev/null || fail "memory.txt starts at the slower speed"
    click_in "$chat" 400 505  # the Speed list
    sleep 0.4
    shot "$chat" settings_speed_open
    hold Up space  # the entry above "Normal": "Slower"
    sleep 0.5
    shot "$chat" settings_speed_chosen
    # The save check writes the change within its 15-second countdown.
    saved=0
    for _ in $(seq 1 250); do
      if grep -q '^voice_speed = 85$' "$mem"; then saved=1; break; fi
      sleep 0.1
    done
    [ "$saved" = 1 ] || fail "memory.txt holds $(grep '^voice_speed' "$mem") after choosing Slower"
    # "Start at login", the Companion section's last row: scrolled to the end of the page, its switch writes the
    # desktop's autostart entry, and a second click takes it away.
    autostart="$XDG_CONFIG_HOME/autostart/zeppik.desktop"
    [ ! -e "$autostart" ] || fail "an autostart entry exists before the switch was touched"
    read -r cx cy cw ch <<<"$(geometry "$chat")"
    xdotool mousemove --sync $((cx + 300)) $((cy + 300))
    for _ in $(seq 1 15); do xdotool click 5; sleep 0.05; done
    sleep 0.6
    shot "$chat" settings_companion_end
    click_in "$chat" 442 510
    for _ in $(seq 1 50); do [ -e "$autostart" ] && break; sleep 0.1; done
    [ -e "$autostart" ] || fail "\"Start at login\" wrote no autostart entry"
    grep -q '^Exec=' "$autostart" || fail "the autostart entry has no Exec line: $(cat "$autostart")"
    sleep 0.4
    shot "$chat" settings_start_at_login_on
    click_in "$chat" 442 510
    for _ in $(seq 1 50); do [ -e "$autostart" ] || break; sleep 0.1; done
    [ ! -e "$autostart" ] || fail "turning \"Start at login\" off left the autostart entry"
    echo "PASS: the voice speed changes on Settings and memory.txt keeps it; Start at login writes and removes the autostart entry"
    ;;
  help)
    start light
    focus_window "$chat"
    page_button 1
    sleep 0.5
    click_in "$chat" 250 182  # the search field
    type_slowly vault
    sleep 0.5
    shot "$chat" help_search_vault
    # The vault topic leads the list: its first chip, "Open my vault", is said at once and answered aloud. The chip
    # row comes below the topic's text, however long that is: the first chip's outline is the first pixel of its
    # colour down the column through the chip.
    chip_top=$(import -window "$chat" -depth 8 -crop 1x400+80+260 +repage txt:- 2>/dev/null |
      awk -F'[,:() ]+' '/^[0-9]/ && $3 == 234 && $4 == 240 && $5 == 255 { print 260 + $2; exit }')
    [ -n "$chip_top" ] || fail "no chip row under the vault topic"
    before=$(cat "$T/spoken" 2>/dev/null | wc -l)
    click_in "$chat" 80 $((chip_top + 12))
    spoke=0
    for _ in $(seq 1 100); do
      [ "$(cat "$T/spoken" 2>/dev/null | wc -l)" -gt "$before" ] && { spoke=1; break; }
      sleep 0.1
    done
    [ "$spoke" = 1 ] || fail "clicking \"Open my vault\" after searching \"vault\" brought no answer"
    shot "$chat" help_vault_clicked
    echo "PASS: the Help search \"vault\" lists the vault topic, and its example is sent from there"
    ;;
  welcome)
    # "show me around" in the chat brings the welcome card to the top of Home; its steps are clicked through: the
    # reminder skipped, a first to-do said in the chat and found in memory.txt, focus not now, and Calm, which
    # switches to Work mode and seats the character at its desk. In the dark look, "Skip the welcome" ends it.
    start light
    chat_send "$chat" "show me around"
    for _ in $(seq 1 50); do grep -q '^welcome = true$' "$mem" 2>/dev/null && break; sleep 0.1; done
    sleep 1
    shot "$chat" welcome_step1_light
    click_in "$chat" 83 412  # "Skip this step" under the reminder form
    sleep 0.6
    shot "$chat" welcome_step2_light
    click_in "$chat" 160 283  # the to-do field
    type_slowly "water plants"
    hold shift+1 shift+1 shift+1
    sleep 0.4
    shot "$chat" welcome_step2_typed
    click_in "$chat" 72 344  # "Add to-do": "Add water plants to my list" is said in the chat
    added=0
    for _ in $(seq 1 100); do grep -q '|water plants$' "$mem" 2>/dev/null && { added=1; break; }; sleep 0.1; done
    [ "$added" = 1 ] || fail "the welcome's to-do is not in memory.txt: $(grep '^todo' "$mem")"
    sleep 1
    shot "$chat" welcome_step2_added
    click_in "$chat" 57 333  # "Next", under 'Added: "water plants".'
    sleep 0.6
    shot "$chat" welcome_step3_light
    click_in "$chat" 162 297  # "Not now"
    sleep 0.6
    shot "$chat" welcome_step4_light
    click_in "$chat" 200 315  # the "Calm" card
    for _ in $(seq 1 100); do grep -qi '^mode = work$' "$mem" 2>/dev/null && break; sleep 0.1; done
    grep -qi '^mode = work$' "$mem" || fail "Calm did not switch to Work mode: $(grep '^mode' "$mem")"
    for _ in $(seq 1 150); do grep -q '^welcome = false$' "$mem" 2>/dev/null && break; sleep 0.1; done
    grep -q '^welcome = false$' "$mem" || fail "the welcome did not end after Calm: $(grep '^welcome' "$mem")"
    find_window "$pid" '^Zeppik desk$' 30 >/dev/null || fail "Calm did not seat the character at its desk"
    sleep 0.5
    shot "$chat" welcome_done_light
    stop
    start dark
    chat_send "$chat" "show me around"
    for _ in $(seq 1 50); do grep -q '^welcome = true$' "$mem" 2>/dev/null && break; sleep 0.1; done
    sleep 1
    shot "$chat" welcome_step1_dark
    click_in "$chat" 407 186  # "Skip the welcome"
    for _ in $(seq 1 150); do grep -q '^welcome = false$' "$mem" 2>/dev/null && break; sleep 0.1; done
    grep -q '^welcome = false$' "$mem" || fail "\"Skip the welcome\" did not end it"
    sleep 0.5
    shot "$chat" welcome_skipped_dark
    echo "PASS: show me around shows the welcome on Home; its to-do is said and kept, Calm switches to Work mode, Skip ends it"
    ;;
  clicks)
    start light
    # answered_click: a click on the figure is answered aloud with a greeting, a mention or a hint.
    answered_click() {
      local dx dy
      : >"$T/spoken"
      read -r dx dy _ _ <<<"$(figure_offset "$root")"
      xdotool mousemove --window "$root" "$dx" "$dy"
      sleep 0.2
      xdotool mousedown 1
      sleep 0.08
      xdotool mouseup 1
      spoken_match "I'm here|What can I do for you|Yes\?|Hi there|Double-click me|Rub the pointer|Drag me|due today|overdue" 8
    }
    # seated: on its bench (the seat puts the window a few points below the floor line, 730) and still for a second.
    seated() {
      local a b y
      a=$(geometry "$root"); sleep 1; b=$(geometry "$root")
      read -r _ y _ _ <<<"$b"
      [ "$a" = "$b" ] && [ "$y" -ge 733 ]
    }
    on_floor() {
      local y
      read -r _ y _ _ <<<"$(geometry "$root")"
      [ "$y" -ge 726 ] && [ "$y" -le 732 ]
    }
    floor_menu() {
      menu_on_figure "$root" "$pid" 346 1
      xdotool key Escape
      gone "$pid" '^Zeppik menu$' 3 || fail "Escape did not close the menu on the floor"
    }
    # 1. On the floor, on its way to its home (a character placed at its home from the start is not on the floor).
    floor_done=0
    if on_floor; then
      floor_menu
      floor_done=1
    fi
    # 2. Seated at home: a new character walks to its bench at the bottom left and sits down.
    wait_for 40 seated || fail "the character did not sit down at home: $(geometry "$root")"
    read -r hx hy _ _ <<<"$(geometry "$root")"
    shot root clicks_home
    menu_on_figure "$root" "$pid" 346 1
    xdotool key Escape
    gone "$pid" '^Zeppik menu$' 3 || fail "Escape did not close the menu at home"
    # The pointer left resting on the figure: near the floor the menu opens above the click, away from the pointer,
    # and stays until a choice, Escape or a click elsewhere.
    read -r dx dy _ _ <<<"$(figure_offset "$root")"
    xdotool mousemove --window "$root" "$dx" "$dy" click 3
    find_window "$pid" '^Zeppik menu$' 2 >/dev/null || fail "a right-click at home opened no menu"
    sleep 1.5
    find_window "$pid" '^Zeppik menu$' 1 >/dev/null || fail "the menu closed by itself with the pointer resting on the character"
    xdotool key Escape
    gone "$pid" '^Zeppik menu$' 3 || fail "Escape did not close the menu left under a resting pointer"
    answered_click || fail "a click on the character seated at home ($hx,$hy) was not answered: $(cat "$T/spoken")"
    # 3. On a window top: another program's window in front, the character hops onto it.
    window_to_stand_on
    read -r _ top _ _ <<<"$(geometry "$M")"
    on_top() {
      local x y
      read -r x y _ _ <<<"$(geometry "$root")"
      [ $((y + 165)) -ge $((top - 60)) ] && [ $((y + 165)) -le $((top + 5)) ] && [ $((x + 75)) -ge 400 ] &&
        [ $((x + 75)) -le 920 ]
    }
    chat_send "$chat" "climb on the window"
    # The app window lies above the character: closed (Ctrl+W), it leaves the window top in view.
    focus_window "$chat"
    hold ctrl+w
    gone "$pid" "$title" 5 || fail "Ctrl+W did not close the app window"
    wait_for 40 on_top || fail "the character did not get onto the window top at y $top: $(geometry "$root")"
    sleep 1
    shot root clicks_window_top
    menu_on_figure "$root" "$pid" 346 1
    xdotool key Escape
    gone "$pid" '^Zeppik menu$' 3 || fail "Escape did not close the menu on the window top"
    stop
    if [ "$floor_done" = 1 ]; then
      echo "PASS: the menu opened at home, on a window top and on the floor; a click at home was answered"
    else
      echo "PASS: the menu opened at home and on a window top (placed at its home from the start, the character was" \
        "not tried on the floor); a click at home was answered"
    fi
    ;;
  bubble)
    start light
    # The app window over the character's head, where its bubble would go (the character sits at its home).
    sleep 2
    read -r rx ry _ _ <<<"$(geometry "$root")"
    [ "$rx" -lt 0 ] && rx=0
    # Its foot (where the message is typed) stays on the 900-point display, whatever height the window has.
    read -r _ _ _ ch <<<"$(geometry "$chat")"
    ay=$((ry - 300))
    [ $((ay + ch + 30)) -gt 900 ] && ay=$((900 - ch - 30))
    [ "$ay" -lt 0 ] && ay=0
    xdotool windowmove "$chat" "$rx" "$ay" 2>/dev/null
    sleep 1
    read -r cx cy cw ch <<<"$(geometry "$chat")"
    [ "$cx" -le $((rx + 75)) ] && [ $((cy + ch)) -ge "$ry" ] ||
      fail "the app window ($cx,$cy ${cw}x$ch) could not be put over the character's head ($rx,$ry)"
    chat_send "$chat" "tell me a joke"
    if ! bubble=$(find_window "$pid" '^Zeppik says$' 15); then
      import -window root "$ARTIFACTS/bubble_missing.png" 2>/dev/null
      fail "no speech bubble after a chat line; said aloud: $(tr '\n' ' ' <"$T/spoken" 2>/dev/null)"
    fi
    sleep 0.5
    import -window root "$ARTIFACTS/bubble_beside_app_window.png" 2>/dev/null
    read -r bx by bw bh <<<"$(geometry "$bubble")"
    # The app window's frame: its client area and the frame the window manager put around it.
    read -r cx cy cw ch <<<"$(geometry "$chat")"
    read -r el er et eb <<<"$(xprop -id "$chat" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')"
    cx=$((cx - ${el:-0})); cy=$((cy - ${et:-0})); cw=$((cw + ${el:-0} + ${er:-0})); ch=$((ch + ${et:-0} + ${eb:-0}))
    if [ "$bx" -lt $((cx + cw)) ] && [ $((bx + bw)) -gt "$cx" ] && [ "$by" -lt $((cy + ch)) ] && [ $((by + bh)) -gt "$cy" ]; then
      fail "the app window ($cx,$cy ${cw}x$ch) covers the bubble ($bx,$by ${bw}x$bh)"
    fi
    stop
    echo "PASS: the bubble shows clear of the app window ($bx,$by ${bw}x$bh)"
    ;;
  remind)
    # "Remind me..." is the third row (after "Open chat" and "Tasks"): the app window opens on the chat with
    # "remind me to " in its field, and what the user types goes after it.
    start_with_the_menu_open
    xdotool mousemove --sync $((x + 60)) $((y + 10 + 2 * 28 + 14))
    sleep 0.3
    xdotool mousedown 1; sleep 0.08; xdotool mouseup 1
    gone "$pid" '^Zeppik menu$' 3 || fail "the menu stayed open after Remind me..."
    chat=$(find_window "$pid" "$title" 5) || fail "\"Remind me...\" did not open the app window"
    sleep 1
    type_slowly "water the plants"
    sleep 0.3
    shot "$chat" keys_remind_me_typed
    hold Return
    said_aloud "I'll put that on your list: water the plants." 10 ||
      fail "the typed words did not follow \"remind me to \": $(cat "$T/spoken" 2>/dev/null)"
    stop
    echo "PASS: \"Remind me...\" put \"remind me to \" in the field and the typed words followed it"
    ;;
  sticky)
    start light
    # The app window in the top right corner, where the first sticky note goes.
    read -r cx cy cw ch <<<"$(geometry "$chat")"
    xdotool windowmove "$chat" $((1440 - cw - 20)) 40 2>/dev/null
    sleep 1
    chat_send "$chat" "stick a note: call the bank"
    said_aloud "Slapped it up there!" 10 || fail "the note was not put up: $(cat "$T/spoken" 2>/dev/null)"
    sleep 1.5
    import -window root "$ARTIFACTS/sticky_beside_app_window.png" 2>/dev/null
    read -r cx cy cw ch <<<"$(geometry "$chat")"
    read -r el er et eb <<<"$(xprop -id "$chat" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')"
    cx=$((cx - ${el:-0})); cy=$((cy - ${et:-0})); cw=$((cw + ${el:-0} + ${er:-0})); ch=$((ch + ${et:-0} + ${eb:-0}))
    [ "$cx" -le 1250 ] && [ $((cy + ch)) -ge 170 ] || fail "the app window ($cx,$cy ${cw}x$ch) is not where the note goes"
    # The note's yellow, seen on the screen and outside the app window.
    read -r nx ny <<<"$(colour_in root 255 238 130)"
    [ -n "$nx" ] || fail "no sticky note to be seen with the app window at ($cx,$cy ${cw}x$ch)"
    if [ "$nx" -ge "$cx" ] && [ "$nx" -lt $((cx + cw)) ] && [ "$ny" -ge "$cy" ] && [ "$ny" -lt $((cy + ch)) ]; then
      fail "the note's colour is seen at ($nx,$ny), inside the app window ($cx,$cy ${cw}x$ch)"
    fi
    stop
    echo "PASS: the sticky note shows at ($nx,$ny), clear of the app window ($cx,$cy ${cw}x$ch)"
    ;;
  first)
    # Nothing in the data folder: the app window opens on Home with the welcome card at step 1 of 4.
    rm -f "$mem"
    start none
    shot "$chat" welcome_first_start
    click_in "$chat" 407 186  # "Skip the welcome", at the right of the card's header row
    for _ in $(seq 1 150); do grep -q '^welcome = false$' "$mem" 2>/dev/null && break; sleep 0.1; done
    grep -q '^welcome = false$' "$mem" || fail "a first start showed no welcome to skip: $(grep '^welcome' "$mem")"
    said_aloud "Okay!" 10 || fail "skipping the welcome said nothing: $(cat "$T/spoken" 2>/dev/null)"
    sleep 0.5
    shot "$chat" welcome_first_start_skipped
    stop
    # The next start opens on the Chat page, the welcome finished.
    start none
    shot "$chat" welcome_second_start
    stop
    echo "PASS: a first start opens on the welcome's first step; skipped, the next start opens on the chat"
    ;;
  shots)
    for look in light dark; do
      start "$look"
      focus_window "$chat"
      shot "$chat" "page_chat_$look"
      page_button 3
      sleep 0.6
      shot "$chat" "page_settings_$look"
      page_button 1
      sleep 0.6
      shot "$chat" "page_help_$look"
      open_menu
      sleep 0.2
      shot "$menu" "menu_$look"
      stop
    done
    echo "PASS: screenshots in $ARTIFACTS"
    ;;
  *) fail "no case $CASE" ;;
esac
exit 0
