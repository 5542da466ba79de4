#!/usr/bin/env bash
# End-to-end runs of the desktop integration under Xvfb with openbox.
# Usage: desktop_e2e.sh <path to zeppik> <path to the test tray> <folder for the screenshots> <case>
# Cases:
#   keys  Ctrl+Alt+W hides the character and shows it again; Ctrl+Alt+M mutes (nothing spoken, the sound off in
#         memory.txt) and unmutes with "I'm back! Can you hear me?" spoken.
#   tray  the icon docks into a test tray; a click opens the menu (its screenshot and the tray's are kept), and
#         "Hide companion" hides the character, "Show companion" shows it again.
#   trayer  the icon docks into trayer (a GTK panel tray, 26 pixels high) at a size that shows it; a click on it
#         opens the menu (screenshots of the panel kept)
#   find  "find my resume" lists the file in a temporary home, "open 1" hands its absolute path to the opener,
#         and a runnable file found the same way is shown in its folder instead of run.
# Exit 77 means skipped.
set -u

BIN=${1:?path to the zeppik binary}
TRAY=${2:?path to the test tray}
ARTIFACTS=${3:?folder for the screenshots}
CASE=${4:?case name}

source "$(dirname "$0")/lib.sh"
e2e_require_tools Xvfb openbox xdotool xprop xwininfo import
e2e_start_desktop "$CASE"
e2e_no_daily_questions
mkdir -p "$ARTIFACTS"

# ---- recording stand-ins for the speech tool and the opener ----

mkdir -p "$T/bin"
{
  echo '#!/bin/sh'
  echo 'case "$*" in *--voices*) echo "Pty Language Age/Gender VoiceName File Other Languages"; echo " 5  en  --/M  English  gmw/en"; exit 0;; esac'
  # The tool's commands in the text (a byte 1, a value and S, P or A) change its voice and are not said.
  echo "sed 's/\\x01[0-9]*[SPA]//g' >>'$T/spoken'"
  echo "echo >>'$T/spoken'"
} >"$T/bin/espeak-ng"
{
  echo '#!/bin/sh'
  echo "for a in \"\$@\"; do printf '%s\\n' \"\$a\" >>'$T/opened'; done"
} >"$T/bin/xdg-open"
chmod +x "$T/bin/espeak-ng" "$T/bin/xdg-open"
export PATH="$T/bin:$PATH"
touch "$T/spoken" "$T/opened"

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
not_viewable() { ! viewable "$1"; }
# What was spoken, as one line (the speech tool may be given a line in pieces).
opened_has() { grep -qxF "$1" "$T/opened"; }


# chord KEYS: held for a moment, as a person presses them.
chord() {
  xdotool keydown "$1" 2>/dev/null
  sleep 0.2
  xdotool keyup "$1" 2>/dev/null
  sleep 0.2
}

# send TEXT: typed into the chat input at the bottom of the app window and sent with Return.
send() { send_to_chat "$1"; }

# click_tray X Y: a click on the docked icon.
click_at() {
  xdotool mousemove --sync "$1" "$2"
  sleep 0.2
  xdotool click 1
}

mem="$XDG_DATA_HOME/Zeppik/memory.txt"

case "$CASE" in
keys)
  start_zeppik zeppik
  pid=$ZPID
  w=$(find_window "$pid" '^Zeppik$') || fail "no character window"
  app_window_shown "$pid"
  sleep 1
  chord ctrl+alt+w
  wait_for 5 not_viewable "$w" || fail "Ctrl+Alt+W did not hide the character"
  sleep 0.5
  chord ctrl+alt+w
  wait_for 5 viewable "$w" || fail "Ctrl+Alt+W did not show the character again"
  sleep 0.5
  # Muted: nothing is spoken; the muted line shows in the bubble (the screen is kept for a person to look at).
  before=$(wc -l <"$T/spoken")
  chord ctrl+alt+m
  sleep 1.5
  import -window root "$ARTIFACTS/desktop_muted.png" 2>/dev/null
  [ "$(wc -l <"$T/spoken")" = "$before" ] || fail "something was spoken while muted: $(tail -n2 "$T/spoken")"
  chord ctrl+alt+m
  wait_for 10 spoken_has "I'm back! Can you hear me?" || fail "no unmute line spoken: $(cat "$T/spoken")"
  chord ctrl+alt+m
  sleep 0.5
  # Quitting with a double Esc saves: the sound stays off.
  focus_window "$w"
  hold Escape Escape
  wait_exit "$pid" 10
  [ "$STATUS" = 0 ] || fail "the program did not quit cleanly ($STATUS)"
  grep -q '^sound = false$' "$mem" || fail "memory.txt does not keep the sound off: $(grep '^sound' "$mem")"
  echo "PASS: Ctrl+Alt+W hides and shows, Ctrl+Alt+M mutes and unmutes"
  ;;
tray)
  SEPARATOR=9  # the menu painter's separator height
  "$TRAY" >"$T/tray.out" 2>"$T/tray.err" &
  STARTED+=($!)
  wait_for 5 grep -q ready "$T/tray.out" || fail "the test tray did not start"
  start_zeppik zeppik
  pid=$ZPID
  w=$(find_window "$pid" '^Zeppik$') || fail "no character window"
  wait_for 15 grep -q docked "$T/tray.out" || fail "the icon never docked"
  read -r _ icon ix iy <<<"$(grep docked "$T/tray.out" | head -n1)"
  app_window_shown "$pid"
  sleep 1
  panel=$(xdotool search --name '^Test tray$' | head -n1)
  import -window root -crop 240x40+1200+0 "$ARTIFACTS/desktop_tray_icon.png" 2>/dev/null || fail "no screenshot of the tray"
  click_at $((ix + 16)) $((iy + 16))
  menu=$(find_window "$pid" '^Zeppik menu$' 5) || fail "the tray menu did not open"
  sleep 0.5
  viewable "$menu" || fail "the tray menu closed by itself"
  read -r mx my mw mh <<<"$(geometry "$menu")"
  # The pointer over the first row lights it.
  xdotool mousemove --sync $((mx + 40)) $((my + 10 + 14))
  sleep 0.5
  import -window root -crop "$((mw + 60))x$((mh + 60))+$((mx - 30))+0" "$ARTIFACTS/desktop_tray_menu.png" 2>/dev/null \
    || fail "no screenshot of the tray menu"
  # "Hide companion" comes after the three mode rows and their separator.
  hide_y=$((my + 10 + 3 * 28 + SEPARATOR + 14))
  xdotool mousemove --sync $((mx + 40)) "$hide_y"
  sleep 0.3
  xdotool click 1
  wait_for 5 not_viewable "$w" || fail "Hide companion did not hide the character"
  gone "$pid" '^Zeppik menu$' 5 || fail "the menu stayed open after its row was clicked"
  # Opened again while hidden, its first row shows the character.
  sleep 0.5
  click_at $((ix + 16)) $((iy + 16))
  menu=$(find_window "$pid" '^Zeppik menu$' 5) || fail "the tray menu did not open while the character was hidden"
  sleep 0.5
  read -r mx my mw mh <<<"$(geometry "$menu")"
  xdotool mousemove --sync $((mx + 40)) "$hide_y"
  sleep 0.5
  import -window root -crop "$((mw + 60))x$((mh + 60))+$((mx - 30))+0" "$ARTIFACTS/desktop_tray_menu_hidden.png" 2>/dev/null
  xdotool click 1
  wait_for 5 viewable "$w" || fail "Show companion did not show the character"
  kill -0 "$pid" || fail "the program ended"
  echo "PASS: the icon docked, its menu opened and its rows work"
  ;;
trayer | trayer_light)
  e2e_require_tools trayer
  # A dark panel (tinted over the black screen), and the theme's own light one (the icon is then drawn dark, so
  # it can be seen).
  look=(--transparent true --alpha 0 --tint 0x404050)
  [ "$CASE" = trayer_light ] && look=(--transparent false)
  trayer --edge top --align right --height 26 --widthtype request --SetDockType true "${look[@]}" \
    >"$T/trayer.out" 2>"$T/trayer.err" &
  STARTED+=($!)
  # trayer's panel shows once it owns the tray selection.
  for _ in $(seq 1 100); do xdotool search --class '^trayer$' >/dev/null 2>&1 && break; sleep 0.05; done
  sleep 0.5
  start_zeppik zeppik
  pid=$ZPID
  w=$(find_window "$pid" '^Zeppik$') || fail "no character window"
  # The icon: the one window whose class instance is "zeppik" in lower case (the program's other windows are
  # "Zeppik"), mapped into the panel. xdotool matches classes without regard to case, so the tree is read instead.
  icon=
  for _ in $(seq 1 200); do
    c=$(xwininfo -root -tree 2>/dev/null | awk '/\("zeppik" "Zeppik"\)/{print $1; exit}')
    [ -n "$c" ] && viewable "$c" && { icon=$c; break; }
    sleep 0.05
  done
  [ -n "$icon" ] || fail "the icon never showed in trayer"
  read -r ix iy iw ih <<<"$(geometry "$icon")"
  app_window_shown "$pid"
  sleep 1
  import -window root -crop 200x30+1240+0 "$ARTIFACTS/desktop_${CASE}_icon.png" 2>/dev/null || fail "no screenshot of trayer"
  [ "$iw" -ge 16 ] && [ "$ih" -ge 16 ] || fail "trayer docked the icon at ${iw}x${ih}"
  # The figure stands out from its panel: a good share of the icon's pixels differ from the panel's by far.
  import -window root -crop "${iw}x${ih}+${ix}+${iy}" -depth 8 "$T/icon.ppm" 2>/dev/null
  contrast=$(python3 - "$T/icon.ppm" "$CASE" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
# P6: magic, width, height, maximum, then the pixels
parts = data.split(maxsplit=4)
w, h, pixels = int(parts[1]), int(parts[2]), parts[4]
luma = [0.299 * pixels[i] + 0.587 * pixels[i + 1] + 0.114 * pixels[i + 2]
        for i in range(0, min(len(pixels), w * h * 3), 3)]
# The panel: the most common grey of the icon's window (its corners and edges).
edge = sorted(luma[:w] + luma[-w:])
panel = edge[len(edge) // 2]
print(sum(1 for v in luma if abs(v - panel) > 100), file=sys.stdout)
print("panel grey %.0f" % panel, file=sys.stderr)
PY
)
  echo "pixels standing out from the panel: $contrast"
  [ "$contrast" -ge 20 ] || fail "the icon does not stand out from its panel ($contrast pixels)"
  click_at $((ix + iw / 2)) $((iy + ih / 2))
  menu=$(find_window "$pid" '^Zeppik menu$' 5) || fail "a click on the icon in trayer opened no menu"
  kill -0 "$pid" || fail "the program ended"
  echo "PASS: the icon docked in trayer at ${iw}x${ih} and its click opened the menu"
  ;;
submenus | tall)
  # The tray menu from trayer, with the app window open: "Games" and "Home" open their submenus on hover and from
  # the keys, their rows do their jobs, and "Quit Zeppik" ends the program with its state saved. At Xft.dpi 192 on
  # the 900-pixel screen (tall) the menu fits the screen and its last row is reached by scrolling with the keys.
  e2e_require_tools trayer
  [ "$CASE" = tall ] && set_dpi 192
  trayer --edge top --align right --height 26 --widthtype request --SetDockType true --transparent false \
    --tint 0x404050 >"$T/trayer.out" 2>"$T/trayer.err" &
  STARTED+=($!)
  for _ in $(seq 1 100); do xdotool search --class '^trayer$' >/dev/null 2>&1 && break; sleep 0.05; done
  sleep 0.5
  start_zeppik zeppik
  pid=$ZPID
  if [ "$CASE" = tall ]; then
    sized_window "$pid" 300 340 >/dev/null || fail "no 300x340 character window at Xft.dpi 192"
  else
    find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
  fi
  icon=
  for _ in $(seq 1 200); do
    c=$(xwininfo -root -tree 2>/dev/null | awk '/\("zeppik" "Zeppik"\)/{print $1; exit}')
    [ -n "$c" ] && viewable "$c" && { icon=$c; break; }
    sleep 0.05
  done
  [ -n "$icon" ] || fail "the icon never showed in trayer"
  read -r ix iy iw ih <<<"$(geometry "$icon")"
  chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
  sleep 1
  S=1
  [ "$CASE" = tall ] && S=2
  # The rows' places in the menu (points): 3 modes, a separator, 6 rows, then Games and Home.
  # A menu that scrolls has its up arrow (20 points) above its rows.
  ARROW=0
  [ "$CASE" = tall ] && ARROW=20
  row_y() { echo $(( (10 + ARROW + $1 * 28 + $2 * SEPARATOR + 14) * S )); }
  SEPARATOR=9
  open_menu() {
    click_at $((ix + iw / 2)) $((iy + ih / 2))
    menu=$(find_window "$pid" '^Zeppik menu$' 5) || fail "a click on the icon opened no menu"
    sleep 0.5
    read -r mx my mw mh <<<"$(geometry "$menu")"
  }
  open_menu
  echo "menu ${mw}x${mh} at ${mx},${my}"
  if [ "$CASE" = tall ]; then
    [ "$my" -ge 0 ] && [ $((my + mh)) -le 900 ] || fail "the menu (${mh} px from ${my}) does not fit the 900-pixel screen"
    import -window root -crop "$((mw + 40))x900+$((mx - 20))+0" "$ARTIFACTS/desktop_tray_menu_dpi192.png" 2>/dev/null
  fi
  # Hover on "Games": its submenu opens beside it.
  xdotool mousemove --sync $((mx + 40 * S)) $((my + $(row_y 9 1)))
  sub=$(find_window "$pid" '^Zeppik submenu$' 5) || fail "no Games submenu on hover"
  sleep 0.5
  read -r sx sy sw sh <<<"$(geometry "$sub")"
  [ $((sy + sh)) -le "$(xwininfo -root | awk '/Height/{print $2}')" ] || fail "the submenu runs off the screen"
  xdotool mousemove --sync $((sx + 40 * S)) $((sy + (10 + ARROW + 14) * S))
  sleep 0.4
  import -window root -crop "$((mw + sw + 40))x$((sh > mh ? sh + 60 : mh + 60))+$((sx < mx ? sx - 20 : mx - 20))+0" \
    "$ARTIFACTS/desktop_tray_games_${CASE}.png" 2>/dev/null || fail "no screenshot of the Games submenu"
  if [ "$CASE" = submenus ]; then
    # From the keys: Down to "Home" (the eleventh selectable row), Right into its submenu, Down to the second home
    # and Return.
    xdotool mousemove --sync $((mx + mw + 300)) $((my + 5))
    sleep 0.6
    open_menu
    for _ in $(seq 1 11); do hold Down; done
    hold Right
    find_window "$pid" '^Zeppik submenu$' 5 >/dev/null || fail "Right on Home opened no submenu"
    sleep 0.3
    import -window root -crop 700x700+740+0 "$ARTIFACTS/desktop_tray_home_keys.png" 2>/dev/null
    hold Down Return
    gone "$pid" '^Zeppik menu$' 5 || fail "Return in the Home submenu did not choose its row"
    sleep 1
    # A click on a submenu row opens it and keeps the menu open.
    open_menu
    xdotool mousemove --sync $((mx + 40)) $((my + $(row_y 10 1))) click 1
    sleep 0.5
    viewable "$menu" || fail "a click on Home closed the menu"
    find_window "$pid" '^Zeppik submenu$' 3 >/dev/null || fail "a click on Home opened no submenu"
    # Quit from the tray with the app window open: saved, and the program ends.
    viewable "$chat" || fail "the app window is not open"
    xdotool mousemove --sync $((mx + 40)) $((my + $(row_y 15 3)))
    sleep 0.3
    import -window root -crop 700x700+740+0 "$ARTIFACTS/desktop_tray_quit.png" 2>/dev/null
    xdotool click 1
  else
    # At Xft.dpi 192 the menu scrolls: Up from nothing picks its last row, "Quit Zeppik", scrolled into view.
    hold Escape
    gone "$pid" '^Zeppik submenu$' 3 || fail "Escape did not fold the submenu"
    viewable "$menu" || fail "the first Escape closed the whole menu"
    hold Escape
    gone "$pid" '^Zeppik menu$' 3 || fail "the second Escape did not close the menu"
    sleep 0.3
    open_menu
    hold Up
    sleep 0.4
    import -window root -crop "$((mw + 40))x900+$((mx - 20))+0" "$ARTIFACTS/desktop_tray_menu_dpi192_end.png" 2>/dev/null
    hold Return
  fi
  wait_exit "$pid" 10
  [ "$STATUS" = 0 ] || fail "Quit Zeppik from the tray did not end the program ($STATUS)"
  if [ "$CASE" = submenus ]; then
    grep -q '^home = hut$' "$mem" || fail "the Home submenu's row was not saved: $(grep '^home' "$mem")"
    # Started again: the Games submenu's first row, Sky Shooter, starts the game; a signal then ends the program.
    start_zeppik zeppik2
    pid=$ZPID
    find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window after the restart"
    find_window "$pid" '^Talk to Zeppik$' 15 >/dev/null || fail "no app window after the restart"
    sleep 1
    open_menu
    xdotool mousemove --sync $((mx + 40)) $((my + $(row_y 9 1)))
    sub=$(find_window "$pid" '^Zeppik submenu$' 5) || fail "no Games submenu on hover after the restart"
    sleep 0.3
    read -r sx sy sw sh <<<"$(geometry "$sub")"
    xdotool mousemove --sync $((sx + 40)) $((sy + 10 + 14))  # at scale 1
    sleep 0.3
    xdotool click 1
    wait_for 10 spoken_has "Sky Shooter!" || fail "the Games submenu's first row started no game: $(spoken_text)"
    find_window "$pid" '^Zeppik game$' 5 >/dev/null || fail "no game window"
    kill -TERM "$pid"
    wait_exit "$pid" 10
    [ "$STATUS" = 0 ] || fail "a signal during the game did not end the program cleanly ($STATUS)"
    echo "PASS: the tray's submenus open on hover, on a click and from the keys, their rows work, and Quit ends the program with the app window open"
  else
    echo "PASS: at Xft.dpi 192 the tray menu and its submenu fit the screen, and its last row is reached by scrolling"
  fi
  ;;
find)
  mkdir -p "$HOME/Documents/old" "$HOME/.cache" "$HOME/bin"
  echo "%PDF" >"$HOME/Documents/Resume 2026.pdf"
  echo "%PDF" >"$HOME/.cache/resume.pdf"
  echo "echo hi" >"$HOME/bin/resume-tool"
  chmod +x "$HOME/bin/resume-tool"
  start_zeppik zeppik
  pid=$ZPID
  find_window "$pid" '^Zeppik$' >/dev/null || fail "no character window"
  chat=$(find_window "$pid" '^Talk to Zeppik$' 15) || fail "no app window at start"
  sleep 1
  send "find my resume"
  wait_for 20 spoken_has "Here's what I found" || fail "no list of found files: $(cat "$T/spoken")"
  found=$(spoken_text | grep -o "Here's what I found.*")
  echo "$found" | grep -qF "1. Resume 2026.pdf (in Documents)" || fail "the resume is not first: $found"
  echo "$found" | grep -qF "(in .cache)" && fail "a hidden folder was searched: $found"
  send "open 1"
  wait_for 10 opened_has "$HOME/Documents/Resume 2026.pdf" || fail "the resume was not opened: $(cat "$T/opened")"
  send "open 2"
  wait_for 10 opened_has "$HOME/bin" || fail "the runnable file was not shown in its folder: $(cat "$T/opened")"
  opened_has "$HOME/bin/resume-tool" && fail "a runnable file was opened"
  wait_for 10 spoken_has "That one is a program or a script" || fail "no word about the script: $(cat "$T/spoken")"
  import -window "$chat" "$ARTIFACTS/desktop_found_files.png" 2>/dev/null
  echo "PASS: the resume was found and opened, the runnable file shown in its folder"
  ;;
*)
  fail "unknown case $CASE"
  ;;
esac
